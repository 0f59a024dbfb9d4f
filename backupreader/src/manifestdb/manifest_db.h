/*
** ManifestDb reads the catalogue of iOS 10 and later, Manifest.db: an SQLite
** table Files (fileID, domain, relativePath, flags, file) with one row per
** backed-up file, folder or link.  Stored bytes live in a folder named by the
** first two digits of the fileID.
*/
#ifndef MANIFEST_DB_H
#define MANIFEST_DB_H

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "util/arena.h"

struct sqlite3;

namespace br {

class ManifestDb : public Catalogue {
public:
    // Texts view the catalogue's arena and live as long as it.
    struct Record {
        std::string_view fileID; // 40 lowercase hexadecimal digits, checked
        std::string_view domain;
        std::string_view path;
        std::string_view target;        // link target
        std::string_view encryptionKey; // 44 bytes in encrypted backups
        std::uint64_t size = 0;         // meaningful when sizeKnown
        std::int64_t lastModified = 0;  // Unix seconds
        std::int64_t birth = 0;
        std::uint32_t mode = 0;
        std::uint8_t protectionClass = 0;
        std::uint8_t flags = 0; // 1 file, 2 folder, 4 link
        bool sizeKnown = false; // an absent "Size" is unknown, not 0
    };

    // Reads folderPath + "Manifest.db", read-only and immutable, in rowid
    // order.  A row whose fileID is no stored name or whose archive cannot be
    // decoded is skipped and counted.  False when the table cannot be read at
    // all; rows read before a later error stay, and Problem() says why.
    bool Parse(const std::string &folderPath);

    // The same from a decrypted copy of the backup's Manifest.db at databasePath.
    bool ParseFile(const std::string &databasePath, const std::string &folderPath);

    // Lists nothing, for a Manifest.db that must not be read; why becomes Problem().
    // What Parse would say is wrong before reading a row (not a catalogue,
    // no Files table), or "".
    static std::string ProblemBeforeReading(const std::string &databasePath);

    // The rows of the database at databasePath, counted by SQLite from its
    // smallest index, the unreadable ones included; problem says why they
    // cannot be counted, or is left alone.
    static std::size_t CountFile(const std::string &databasePath, std::string &problem);

    void Refuse(const std::string &folderPath, const std::string &why);

    const std::vector<Record> &Records() const { return records; }

    std::size_t Count() const override { return records.size(); }
    CatalogueFile File(std::size_t index) const override;
    std::string StoredPath(std::size_t index) const override; // folder + "ab/" + "ab…"
    std::string StoredRelativePath(std::size_t index) const override;

    // A copy of the database read, its archives without their keys.
    bool WritePlainCatalogue(const std::string &out) const override;

private:
    // Reserves room for the rows of Files; false when they are more than limit.
    bool ReserveRows(sqlite3 *db, std::size_t limit);

    std::string databasePath;
    Arena arena;
    Interner domains{arena};
    std::vector<Record> records;
};

// True when fileID is 40 lowercase hexadecimal digits, so that it can name a
// file inside the backup and nothing else.
bool IsStoredName(const char *fileID, std::size_t length);

} // namespace br

#endif

/*
** ManifestDb reads the catalogue of iOS 10 and later, Manifest.db: an SQLite
** table Files (fileID, domain, relativePath, flags, file) with one row per
** backed-up file, folder or link.  Stored bytes live in a folder named by the
** first two digits of the fileID.
*/
#ifndef MANIFEST_DB_H
#define MANIFEST_DB_H

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "manifestdb/mbfile_archive.h"

namespace br {

class ManifestDb : public Catalogue {
public:
    struct Record {
        std::string fileID; // 40 lowercase hexadecimal digits, checked
        std::string domain;
        std::string path;
        std::int64_t flags = 0; // 1 file, 2 folder, 4 link
        MBFileFacts facts;
    };

    // Reads folderPath + "Manifest.db", read-only and immutable, in rowid
    // order.  A row whose fileID is no stored name or whose archive cannot be
    // decoded is skipped and counted.  False when the table cannot be read at
    // all; rows read before a later error stay, and Problem() says why.
    bool Parse(const std::string &folderPath);

    // Lists nothing, for a Manifest.db that must not be read; why becomes Problem().
    void Refuse(const std::string &folderPath, const std::string &why);

    const std::vector<Record> &Records() const { return records; }

    std::size_t Count() const override { return records.size(); }
    CatalogueFile File(std::size_t index) const override;
    std::string StoredPath(std::size_t index) const override; // folder + "ab/" + "ab…"

private:
    std::vector<Record> records;
};

// True when fileID is 40 lowercase hexadecimal digits, so that it can name a
// file inside the backup and nothing else.
bool IsStoredName(const char *fileID, std::size_t length);

} // namespace br

#endif

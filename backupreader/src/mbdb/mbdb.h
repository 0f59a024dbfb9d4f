/*
** Mbdb reads a backup's catalogue, Manifest.mbdb, into one record per
** backed-up file.  A backup keeps each file under the SHA-1 digest of its
** domain and path; the catalogue is what maps the device's paths to those
** stored names.  Texts live in one arena per catalogue and records in one
** array, so that a catalogue of 200,000 files costs a few allocations.
*/
#ifndef MBDB_H
#define MBDB_H

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "util/arena.h"

namespace br {

class Mbdb : public Catalogue {
public:
    // Views point into the catalogue's arena and live as long as it.
    class MBFileRecord : public VelBase {
    public:
        class Property : public VelBase {
        public:
            std::string_view name;
            std::string_view value; // printable text, or uppercase hexadecimal
        };

        std::string_view storedName; // SHA-1 of domain "-" path, lowercase hexadecimal
        std::string_view domain;
        std::string_view path;
        std::string_view linkTarget;
        std::string_view dataHash;      // printable text, or uppercase hexadecimal
        std::string_view encryptionKey; // same rule
        std::uint16_t mode = 0;
        std::int32_t inodeHigh = 0;
        std::uint32_t inodeLow = 0;
        std::uint32_t userId = 0;
        std::uint32_t groupId = 0;
        std::uint32_t modifiedTime = 0; // Unix seconds, as stored; BreakDown gives UTC fields
        std::uint32_t accessedTime = 0;
        std::uint32_t createdTime = 0;
        std::uint32_t size = 0;     // low 32 bits of the stored 64-bit size
        std::uint32_t sizeHigh = 0; // its high 32 bits
        std::uint8_t protectionClass = 0;
        std::uint8_t propertyCount = 0;
        std::unique_ptr<Property[]> properties; // null when propertyCount is 0

        // The 40-byte fixed block as hexadecimal, one space between fields.
        std::string BlockHex() const;
    };

    using RecordList = std::vector<MBFileRecord>;

    // The UTC calendar fields of a stored time.
    static std::tm BreakDown(std::uint32_t seconds);

    // Reads folderPath + "Manifest.mbdb" and appends one record per complete
    // catalogue record.  False when the file cannot be opened or lacks the
    // signature; a file cut short keeps the records before the cut and is true.
    bool Parse(const std::string &folderPath);

    // The complete records of folderPath + "Manifest.mbdb", counted without
    // keeping any; problem says why the file cannot be read, or is left alone.
    static std::size_t CountFile(const std::string &folderPath, std::string &problem);

    // What Parse would say is wrong before reading a record (no file, no
    // signature), or "".
    static std::string ProblemBeforeReading(const std::string &folderPath);

    const RecordList &Records() const { return records; }

    std::size_t Count() const override { return records.size(); }
    CatalogueFile File(std::size_t index) const override;
    std::string StoredPath(std::size_t index) const override; // flat: folder + storedName
    std::string StoredRelativePath(std::size_t index) const override;
    bool WritePlainCatalogue(const std::string &out) const override;
    using Catalogue::StoredFile;

    // The stored file of the first record whose path equals relativePath
    // exactly (domain not compared): BackupFolder() + storedName, or "" when no
    // record matches.
    std::string StoredFile(const char *relativePath) const;

protected:
    bool DomainMatters() const override { return false; }

private:
    class Reader;

    Arena arena;
    Interner domains{arena};
    RecordList records;
};

} // namespace br

#endif

/*
** Mbdb reads a backup's catalogue, Manifest.mbdb, into one record per
** backed-up file.  A backup keeps each file under the SHA-1 digest of its
** domain and path; the catalogue is what maps the device's paths to those
** stored names.
*/
#ifndef MBDB_H
#define MBDB_H

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"

namespace br {

class Mbdb : public Catalogue {
public:
    class MBFileRecord : public VelBase {
    public:
        class Property : public VelBase {
        public:
            std::string name;
            std::string value; // printable text, or uppercase hexadecimal
        };

        std::string storedName; // SHA-1 of domain "-" path, lowercase hexadecimal
        std::string domain;
        std::string path;
        std::string linkTarget;
        std::string dataHash;      // printable text, or uppercase hexadecimal
        std::string encryptionKey; // same rule
        std::string blockHex;      // the 40-byte fixed block, one space between fields
        std::uint16_t mode = 0;
        std::int32_t inodeHigh = 0;
        std::uint32_t inodeLow = 0;
        std::uint32_t userId = 0;
        std::uint32_t groupId = 0;
        std::tm modifiedTime = {}; // UTC
        std::tm accessedTime = {};
        std::tm createdTime = {};
        std::uint32_t size = 0; // low 32 bits of the stored 64-bit size
        std::uint8_t protectionClass = 0;
        std::uint8_t propertyCount = 0;
        std::unique_ptr<Property[]> properties; // null when propertyCount is 0
    };

    using RecordList = std::vector<std::unique_ptr<MBFileRecord>>;

    // Reads folderPath + "Manifest.mbdb" and appends one record per complete
    // catalogue record.  False when the file cannot be opened or lacks the
    // signature; a file cut short keeps the records before the cut and is true.
    bool Parse(const std::string &folderPath);

    const RecordList &Records() const { return records; }

    std::size_t Count() const override { return records.size(); }
    CatalogueFile File(std::size_t index) const override;
    std::string StoredPath(std::size_t index) const override; // flat: folder + storedName
    using Catalogue::StoredFile;

    // The stored file of the first record whose path equals relativePath
    // exactly (domain not compared): BackupFolder() + storedName, or "" when no
    // record matches.
    std::string StoredFile(const char *relativePath) const;

protected:
    bool DomainMatters() const override { return false; }

private:
    RecordList records;
};

} // namespace br

#endif

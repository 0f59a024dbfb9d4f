/*
** Builds Manifest.mbdb bytes for tests: records with every field, absent
** strings written as the length 0xFFFF, binary values and properties.
*/
#ifndef CATALOGUE_WRITER_H
#define CATALOGUE_WRITER_H

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test {

struct CatalogueRecord {
    std::optional<std::string> domain = std::string("HomeDomain");
    std::optional<std::string> path;
    std::optional<std::string> linkTarget; // absent: 0xFFFF
    std::optional<std::string> dataHash;
    std::optional<std::string> encryptionKey;
    std::uint16_t mode = 0x81A4;
    std::uint64_t inode = 0;
    std::uint32_t userId = 501;
    std::uint32_t groupId = 501;
    std::uint32_t modifiedTime = 0;
    std::uint32_t accessedTime = 0;
    std::uint32_t createdTime = 0;
    std::uint64_t size = 0;
    std::uint8_t protectionClass = 4;
    std::vector<std::pair<std::string, std::string>> properties; // at most 255
};

// A record of domain and path with every other field at its default.
CatalogueRecord RecordOf(const std::string &domain, const std::string &path);

// "mbdb" 0x05 0x00.
std::string CatalogueSignature();

// One record as the catalogue stores it.
std::string EncodeRecord(const CatalogueRecord &record);

// The signature followed by every record.
std::string EncodeCatalogue(const std::vector<CatalogueRecord> &records);

// The stored name of a file: SHA-1 of domain "-" path, lowercase hexadecimal.
std::string StoredNameOf(const std::string &domain, const std::string &path);

} // namespace test

#endif

/*
 * Encodes records into the bytes of a Manifest.mbdb and derives the names that files are stored
 * under. EncodeCatalogue puts the signature first and appends each record in the order given,
 * while EncodeRecord leans on two helpers for numbers and strings. Nothing is shared between
 * calls, so equal records give equal bytes.
 */
#include "support/catalogue_writer.h"

#include <gcrypt.h>

namespace test {
namespace {

// Writes the lowest bytes of value, highest first, and drops bits above them: 258 in 2 bytes is 01
// 02.
void PutBigEndian(std::string &out, std::uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutString(std::string &out, const std::optional<std::string> &text)
{
    // Absent and empty stay distinct: FF FF against 00 00, neither followed by text.
    if (!text) {
        PutBigEndian(out, 0xFFFF, 2);
        return;
    }
    PutBigEndian(out, text->size(), 2);
    out += *text;
}

} // namespace

CatalogueRecord RecordOf(const std::string &domain, const std::string &path)
{
    CatalogueRecord record;
    record.domain = domain;
    record.path = path;
    return record;
}

std::string CatalogueSignature()
{
    // The explicit 6 keeps the final zero byte, where a C string would end.
    return std::string("mbdb\x05\x00", 6);
}

std::string EncodeRecord(const CatalogueRecord &record)
{
    std::string out;
    // Fields carry no tags, so a reader knows them by this order alone.
    PutString(out, record.domain);
    PutString(out, record.path);
    PutString(out, record.linkTarget);
    PutString(out, record.dataHash);
    PutString(out, record.encryptionKey);
    PutBigEndian(out, record.mode, 2);
    PutBigEndian(out, record.inode, 8);
    PutBigEndian(out, record.userId, 4);
    PutBigEndian(out, record.groupId, 4);
    PutBigEndian(out, record.modifiedTime, 4);
    PutBigEndian(out, record.accessedTime, 4);
    PutBigEndian(out, record.createdTime, 4);
    PutBigEndian(out, record.size, 8);
    out += static_cast<char>(record.protectionClass);
    out += static_cast<char>(record.properties.size());
    for (const auto &property : record.properties) {
        PutString(out, property.first);
        PutString(out, property.second);
    }
    return out;
}

std::string EncodeCatalogue(const std::vector<CatalogueRecord> &records)
{
    std::string out = CatalogueSignature();
    for (const CatalogueRecord &record : records)
        out += EncodeRecord(record);
    return out;
}

std::string StoredNameOf(const std::string &domain, const std::string &path)
{
    std::string text = domain + "-" + path;
    unsigned char digest[20];
    gcry_md_hash_buffer(GCRY_MD_SHA1, digest, text.data(), text.size());
    static const char hex[] = "0123456789abcdef";
    std::string name;
    for (unsigned char byte : digest) {
        // High half first: byte AF becomes "af", and 20 bytes give 40 digits.
        name += hex[byte >> 4];
        name += hex[byte & 0x0F];
    }
    return name;
}

} // namespace test

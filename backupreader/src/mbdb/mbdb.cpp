/*
** Manifest.mbdb: the signature "mbdb" 0x05 0x00, then records up to the end of
** the file.  A record is five strings (domain, path, link target, data hash,
** encryption key), a 40-byte fixed block and property-count pairs of strings.
** A string is a 2-byte big-endian length and that many bytes; the length
** 0xFFFF marks an absent string.  All integers are big-endian.
*/
#include "mbdb/mbdb.h"

#include <cstring>
#include <gcrypt.h>

#include "base/veltool.h"
#include "mbdb/catalogue_stream.h"
#include "util/big_endian_bit_converter.h"

namespace br {
namespace {

const char kHexUpper[] = "0123456789ABCDEF";
const char kHexLower[] = "0123456789abcdef";
const std::size_t kBlockSize = 40;

using Record = Mbdb::MBFileRecord;

bool ReadString(CatalogueStream &stream, std::string &out, bool textOrHex)
{
    const unsigned char *bytes;
    if (!stream.Take(2, bytes))
        return false;
    std::size_t length = ReadBigEndianUInt16(bytes, 0);
    if (length == 0xFFFF || length == 0)
        return true;
    if (!stream.Take(length, bytes))
        return false;
    bool printable = true;
    if (textOrHex)
        for (std::size_t i = 0; i < length && printable; ++i)
            printable = bytes[i] >= 0x20 && bytes[i] <= 0x7F;
    if (printable) {
        out.assign(reinterpret_cast<const char *>(bytes), length);
        return true;
    }
    out.resize(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        out[2 * i] = kHexUpper[bytes[i] >> 4];
        out[2 * i + 1] = kHexUpper[bytes[i] & 0x0F];
    }
    return true;
}

std::string BlockHex(const unsigned char *block)
{
    // A space goes before each field but the first: widths 2,4,4,4,4,4,4,4,8,1,1.
    static const bool fieldStart[kBlockSize] = {
        false, false, true, false, false, false, true, false, false, false,
        true, false, false, false, true, false, false, false, true, false,
        false, false, true, false, false, false, true, false, false, false,
        true, false, false, false, false, false, false, false, true, true};
    std::string hex;
    hex.reserve(kBlockSize * 2 + 10);
    for (std::size_t i = 0; i < kBlockSize; ++i) {
        if (fieldStart[i])
            hex += ' ';
        hex += kHexUpper[block[i] >> 4];
        hex += kHexUpper[block[i] & 0x0F];
    }
    return hex;
}

void BreakDown(std::uint32_t seconds, std::tm &out)
{
    std::time_t when = seconds;
    if (gmtime_r(&when, &out) == nullptr)
        out = std::tm();
}

void ReadBlock(const unsigned char *block, Record &record)
{
    record.mode = ReadBigEndianUInt16(block, 0);
    record.inodeHigh = ReadBigEndianInt32(block, 2);
    record.inodeLow = ReadBigEndianUInt32(block, 6);
    record.userId = ReadBigEndianUInt32(block, 10);
    record.groupId = ReadBigEndianUInt32(block, 14);
    BreakDown(ReadBigEndianUInt32(block, 18), record.modifiedTime);
    BreakDown(ReadBigEndianUInt32(block, 22), record.accessedTime);
    BreakDown(ReadBigEndianUInt32(block, 26), record.createdTime);
    record.size = static_cast<std::uint32_t>(ReadBigEndianInt64(block, 30));
    record.protectionClass = block[38];
    record.propertyCount = block[39];
    record.blockHex = BlockHex(block);
}

std::string StoredName(const std::string &domain, const std::string &path)
{
    static const char *ready = gcry_check_version(nullptr);
    (void)ready;
    std::string text = domain + "-" + path;
    // The name is digested as a C string, so it ends at the first zero byte.
    std::size_t length = std::strlen(text.c_str());
    unsigned int digestLength = gcry_md_get_algo_dlen(GCRY_MD_SHA1);
    unsigned char digest[20];
    gcry_md_hash_buffer(GCRY_MD_SHA1, digest, text.data(), length);
    std::string name(digestLength * 2, '0');
    for (unsigned int i = 0; i < digestLength; ++i) {
        name[2 * i] = kHexLower[digest[i] >> 4];
        name[2 * i + 1] = kHexLower[digest[i] & 0x0F];
    }
    return name;
}

std::unique_ptr<Record> ReadRecord(CatalogueStream &stream)
{
    std::unique_ptr<Record> record(new Record);
    const unsigned char *block;
    if (!ReadString(stream, record->domain, false) || !ReadString(stream, record->path, false) ||
        !ReadString(stream, record->linkTarget, false) ||
        !ReadString(stream, record->dataHash, true) ||
        !ReadString(stream, record->encryptionKey, true) || !stream.Take(kBlockSize, block))
        return nullptr;
    ReadBlock(block, *record);
    if (record->propertyCount != 0) {
        record->properties.reset(new Record::Property[record->propertyCount]);
        for (unsigned i = 0; i < record->propertyCount; ++i) {
            Record::Property &property = record->properties[i];
            if (!ReadString(stream, property.name, false) ||
                !ReadString(stream, property.value, true))
                return nullptr;
        }
    }
    record->storedName = StoredName(record->domain, record->path);
    return record;
}

} // namespace

bool Mbdb::Parse(const std::string &folderPath)
{
    folder += folderPath;
    std::unique_ptr<FILE, int (*)(FILE *)> file(VELfopen((folder + "Manifest.mbdb").c_str(), "rb"),
                                                std::fclose);
    if (!file) {
        problem = "no catalogue: neither Manifest.db nor Manifest.mbdb can be opened";
        return false;
    }
    CatalogueStream stream(file.get());
    const unsigned char *signature;
    if (!stream.Take(6, signature) || std::memcmp(signature, "mbdb\x05\x00", 6) != 0) {
        problem = "damaged: Manifest.mbdb lacks its signature";
        return false;
    }
    while (std::unique_ptr<Record> record = ReadRecord(stream))
        records.push_back(std::move(record));
    return true;
}

CatalogueFile Mbdb::File(std::size_t index) const
{
    const MBFileRecord &record = *VelCheck(records[index].get());
    CatalogueFile file;
    file.domain = record.domain;
    file.path = record.path;
    file.storedName = record.storedName;
    file.size = record.size;
    file.sizeKnown = true;
    return file;
}

std::string Mbdb::StoredPath(std::size_t index) const
{
    return folder + records[index]->storedName;
}

std::string Mbdb::StoredFile(const char *relativePath) const
{
    for (const auto &record : VelCheck(this)->records)
        if (VelCheck(record.get())->path == relativePath)
            return folder + record->storedName;
    return std::string();
}

} // namespace br

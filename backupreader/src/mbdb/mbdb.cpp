/*
** Manifest.mbdb: the signature "mbdb" 0x05 0x00, then records up to the end of
** the file.  A record is five strings (domain, path, link target, data hash,
** encryption key), a 40-byte fixed block and property-count pairs of strings.
** A string is a 2-byte big-endian length and that many bytes; the length
** 0xFFFF marks an absent string.  All integers are big-endian.
*/
#include "mbdb/mbdb.h"

#include <algorithm>
#include <cstring>
#include <gcrypt.h>
#include <sys/stat.h>

#include "mbdb/catalogue_stream.h"
#include "base/veltool.h"
#include "util/big_endian_bit_converter.h"
#include "util/regular_file.h"

namespace br {
namespace {

const char kHexUpper[] = "0123456789ABCDEF";
const char kHexLower[] = "0123456789abcdef";
const char kSignature[] = "mbdb\x05\x00";
const std::size_t kSignatureSize = 6;
const std::size_t kBlockSize = 40;
// The shortest record: five absent strings and the block.
const std::size_t kShortestRecord = 5 * 2 + kBlockSize;

using Record = Mbdb::MBFileRecord;

void PutHex(const unsigned char *bytes, std::size_t length, const char *digits, char *out)
{
    for (std::size_t i = 0; i < length; ++i) {
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 0x0F];
    }
}

// The parts of a record as WalkRecords hands them out.
enum class Part { Domain, Path, LinkTarget, DataHash, EncryptionKey, Block, Property };

// Walks the records left in stream, up to one past limit, handing each part
// to take(part, prefix, bytes, length) (prefix: a string's 2-byte length,
// null for the block) and each complete record to done(); the count of
// complete records.  A file that claims more records than can be kept is
// refused before they cost memory.
template <typename Take, typename Done>
std::size_t WalkRecords(CatalogueStream &stream, std::size_t limit, Take take, Done done)
{
    const unsigned char *bytes;
    auto string = [&](Part part) {
        if (!stream.Take(2, bytes))
            return false;
        const unsigned char prefix[2] = {bytes[0], bytes[1]};
        std::size_t length = ReadBigEndianUInt16(bytes, 0);
        if (length == 0xFFFF)
            length = 0;
        if (length != 0 && !stream.Take(length, bytes))
            return false;
        take(part, prefix, bytes, length);
        return true;
    };
    std::size_t count = 0;
    while (count <= limit) {
        for (Part part : {Part::Domain, Part::Path, Part::LinkTarget, Part::DataHash, Part::EncryptionKey})
            if (!string(part))
                return count;
        if (!stream.Take(kBlockSize, bytes))
            return count;
        take(Part::Block, nullptr, bytes, kBlockSize);
        for (unsigned properties = bytes[kBlockSize - 1]; properties > 0; --properties)
            if (!string(Part::Property) || !string(Part::Property))
                return count;
        done();
        ++count;
    }
    return count;
}

std::size_t CountRecords(CatalogueStream &stream, std::size_t limit)
{
    return WalkRecords(
        stream, limit, [](Part, const unsigned char *, const unsigned char *, std::size_t) {}, [] {});
}

} // namespace

// Reads records from the stream into the catalogue's arena and array.
class Mbdb::Reader {
public:
    Reader(Mbdb &catalogue, CatalogueStream &stream) : catalogue(catalogue), stream(stream)
    {
        static const char *ready = gcry_check_version(nullptr);
        (void)ready;
    }

    bool ReadRecord(Record &record);

private:
    // The bytes of the next string; absent and empty strings give an empty view.
    bool Take(const unsigned char *&bytes, std::size_t &length);
    bool ReadRaw(std::string_view &out);
    bool ReadTextOrHex(std::string_view &out);
    bool ReadDomain(std::string_view &out);
    void ReadBlock(const unsigned char *block, Record &record);
    std::string_view StoredName(std::string_view domain, std::string_view path);

    Mbdb &catalogue;
    CatalogueStream &stream;
    std::string digestInput; // reused: no allocation per record
};

bool Mbdb::Reader::Take(const unsigned char *&bytes, std::size_t &length)
{
    const unsigned char *prefix;
    if (!stream.Take(2, prefix))
        return false;
    length = ReadBigEndianUInt16(prefix, 0);
    if (length == 0xFFFF || length == 0) {
        length = 0;
        return true;
    }
    return stream.Take(length, bytes);
}

bool Mbdb::Reader::ReadRaw(std::string_view &out)
{
    const unsigned char *bytes = nullptr;
    std::size_t length = 0;
    if (!Take(bytes, length))
        return false;
    out = catalogue.arena.Store(std::string_view(reinterpret_cast<const char *>(bytes), length));
    return true;
}

bool Mbdb::Reader::ReadTextOrHex(std::string_view &out)
{
    const unsigned char *bytes = nullptr;
    std::size_t length = 0;
    if (!Take(bytes, length))
        return false;
    bool printable = true;
    for (std::size_t i = 0; i < length && printable; ++i)
        printable = bytes[i] >= 0x20 && bytes[i] <= 0x7F;
    if (printable) {
        out = catalogue.arena.Store(std::string_view(reinterpret_cast<const char *>(bytes), length));
        return true;
    }
    char *hex = catalogue.arena.Allocate(length * 2);
    PutHex(bytes, length, kHexUpper, hex);
    out = std::string_view(hex, length * 2);
    return true;
}

bool Mbdb::Reader::ReadDomain(std::string_view &out)
{
    const unsigned char *bytes = nullptr;
    std::size_t length = 0;
    if (!Take(bytes, length))
        return false;
    out = catalogue.domains.Intern(std::string_view(reinterpret_cast<const char *>(bytes), length));
    return true;
}

void Mbdb::Reader::ReadBlock(const unsigned char *block, Record &record)
{
    record.mode = ReadBigEndianUInt16(block, 0);
    record.inodeHigh = ReadBigEndianInt32(block, 2);
    record.inodeLow = ReadBigEndianUInt32(block, 6);
    record.userId = ReadBigEndianUInt32(block, 10);
    record.groupId = ReadBigEndianUInt32(block, 14);
    record.modifiedTime = ReadBigEndianUInt32(block, 18);
    record.accessedTime = ReadBigEndianUInt32(block, 22);
    record.createdTime = ReadBigEndianUInt32(block, 26);
    record.sizeHigh = ReadBigEndianUInt32(block, 30);
    record.size = ReadBigEndianUInt32(block, 34);
    record.protectionClass = block[38];
    record.propertyCount = block[39];
}

std::string_view Mbdb::Reader::StoredName(std::string_view domain, std::string_view path)
{
    digestInput.assign(domain);
    digestInput += '-';
    digestInput += path;
    // The name is digested as a C string, so it ends at the first zero byte.
    const std::size_t length = std::strlen(digestInput.c_str());
    unsigned char digest[20];
    gcry_md_hash_buffer(GCRY_MD_SHA1, digest, digestInput.data(), length);
    char *name = catalogue.arena.Allocate(2 * sizeof digest);
    PutHex(digest, sizeof digest, kHexLower, name);
    return std::string_view(name, 2 * sizeof digest);
}

bool Mbdb::Reader::ReadRecord(Record &record)
{
    const unsigned char *block;
    if (!ReadDomain(record.domain) || !ReadRaw(record.path) || !ReadRaw(record.linkTarget) ||
        !ReadTextOrHex(record.dataHash) || !ReadTextOrHex(record.encryptionKey) ||
        !stream.Take(kBlockSize, block))
        return false;
    ReadBlock(block, record);
    if (record.propertyCount != 0) {
        record.properties.reset(new Record::Property[record.propertyCount]);
        for (unsigned i = 0; i < record.propertyCount; ++i) {
            Record::Property &property = record.properties[i];
            if (!ReadRaw(property.name) || !ReadTextOrHex(property.value))
                return false;
        }
    }
    record.storedName = StoredName(record.domain, record.path);
    return true;
}

std::string Mbdb::MBFileRecord::BlockHex() const
{
    unsigned char block[kBlockSize];
    const std::uint32_t words[] = {static_cast<std::uint32_t>(inodeHigh), inodeLow, userId, groupId,
                                   modifiedTime, accessedTime, createdTime, sizeHigh, size};
    block[0] = static_cast<unsigned char>(mode >> 8);
    block[1] = static_cast<unsigned char>(mode);
    for (std::size_t w = 0; w < 9; ++w)
        for (int b = 0; b < 4; ++b)
            block[2 + 4 * w + b] = static_cast<unsigned char>(words[w] >> (24 - 8 * b));
    block[38] = protectionClass;
    block[39] = propertyCount;
    // A space goes before each field but the first: widths 2,4,4,4,4,4,4,4,8,1,1.
    static const std::size_t fieldStarts[] = {2, 6, 10, 14, 18, 22, 26, 30, 38, 39};
    std::string hex;
    hex.reserve(kBlockSize * 2 + 10);
    std::size_t start = 0;
    for (std::size_t end : fieldStarts) {
        char digits[2 * kBlockSize];
        PutHex(block + start, end - start, kHexUpper, digits);
        hex.append(digits, 2 * (end - start));
        hex += ' ';
        start = end;
    }
    char digits[2];
    PutHex(block + start, 1, kHexUpper, digits);
    return hex.append(digits, 2);
}

std::tm Mbdb::BreakDown(std::uint32_t seconds)
{
    std::time_t when = seconds;
    std::tm out{};
    if (gmtime_r(&when, &out) == nullptr)
        out = std::tm();
    return out;
}

namespace {

using OpenedFile = std::unique_ptr<FILE, int (*)(FILE *)>;

// The catalogue of folder, open past its signature; null, and problem set,
// when there is none or it lacks the signature.
OpenedFile OpenPastSignature(const std::string &folder, std::string &problem)
{
    OpenedFile file(VELfopenRegularFile((folder + "Manifest.mbdb").c_str()), std::fclose);
    if (!file) {
        problem = "no catalogue: neither Manifest.db nor Manifest.mbdb can be opened";
        for (const char *name : {"Manifest.db", "Manifest.mbdb"})
            if (WhyUnreadable(folder + name) == "permission denied")
                problem = std::string("permission denied: ") + name + " cannot be read";
        return file;
    }
    char signature[kSignatureSize];
    if (std::fread(signature, 1, sizeof signature, file.get()) == sizeof signature &&
        std::memcmp(signature, kSignature, sizeof signature) == 0)
        return file;
    problem = "damaged: Manifest.mbdb lacks its signature";
    return OpenedFile(nullptr, std::fclose);
}

} // namespace

std::size_t Mbdb::CountFile(const std::string &folderPath, std::string &problem)
{
    OpenedFile file = OpenPastSignature(folderPath, problem);
    if (!file)
        return 0;
    CatalogueStream stream(file.get());
    return CountRecords(stream, static_cast<std::size_t>(-2));
}

std::string Mbdb::ProblemBeforeReading(const std::string &folderPath)
{
    std::string problem;
    OpenPastSignature(folderPath, problem);
    return problem;
}

bool Mbdb::Parse(const std::string &folderPath)
{
    folder += folderPath;
    OpenedFile file = OpenPastSignature(folder, problem);
    if (!file)
        return false;
    CatalogueStream stream(file.get());
    const std::size_t limit = RecordLimit();
    struct stat status;
    const std::size_t most = fstat(fileno(file.get()), &status) == 0 && status.st_size > 0
                                 ? static_cast<std::size_t>(status.st_size) / kShortestRecord + 1
                                 : 0;
    if (most > limit) {
        // The file could hold more records than may be kept: they are counted first.
        if (CountRecords(stream, limit) > limit) {
            RefuseTooMany(limit);
            return false;
        }
        std::fseek(file.get(), kSignatureSize, SEEK_SET);
        stream = CatalogueStream(file.get());
    }
    // Room for as many records as the file could hold: pages never written
    // are never touched, so the reserve costs address space, not memory.
    records.reserve(std::min(most, limit));
    Reader reader(*this, stream);
    for (;;) {
        records.emplace_back();
        if (!reader.ReadRecord(records.back())) {
            records.pop_back();
            break;
        }
        if (records.size() > limit) {
            RecordList().swap(records);
            domains.Clear();
            arena.Clear();
            RefuseTooMany(limit);
            return false;
        }
    }
    return true;
}

CatalogueFile Mbdb::File(std::size_t index) const
{
    const MBFileRecord &record = *VelCheck(&records[index]);
    CatalogueFile file;
    file.domain = record.domain;
    file.path = record.path;
    file.storedName = record.storedName;
    file.size = record.size;
    file.sizeKnown = true;
    file.isFolder = (record.mode & 0xF000) == 0x4000;
    file.isLink = (record.mode & 0xF000) == 0xA000;
    file.encryptionKey = record.encryptionKey;
    file.modified = record.modifiedTime;
    return file;
}

std::string Mbdb::StoredRelativePath(std::size_t index) const
{
    return std::string(records[index].storedName);
}

std::string Mbdb::StoredPath(std::size_t index) const
{
    const std::string_view name = records[index].storedName;
    return IsRegularBelow(folder, name) ? folder + std::string(name) : std::string();
}

bool Mbdb::WritePlainCatalogue(const std::string &out) const
{
    std::string problem;
    OpenedFile file = OpenPastSignature(folder, problem);
    if (!file)
        return false;
    NewFile plain(out + "Manifest.mbdb");
    if (!plain)
        return false;
    CatalogueStream stream(file.get());
    // Complete records only, as Parse keeps them; each without its key,
    // written a megabyte at a time.
    std::string pending(kSignature, kSignatureSize), record;
    WalkRecords(
        stream, static_cast<std::size_t>(-2),
        [&record](Part part, const unsigned char *prefix, const unsigned char *bytes, std::size_t length) {
            if (part == Part::EncryptionKey) {
                record.append("\xFF\xFF", 2); // absent
                return;
            }
            if (prefix != nullptr)
                record.append(reinterpret_cast<const char *>(prefix), 2);
            record.append(reinterpret_cast<const char *>(bytes), length);
        },
        [&] {
            pending += record;
            record.clear();
            if (pending.size() >= (1u << 20)) {
                plain.Write(pending);
                pending.clear();
            }
        });
    return plain.Write(pending) && plain.Keep();
}

std::string Mbdb::StoredFile(const char *relativePath) const
{
    return Catalogue::StoredFile(std::string_view(), relativePath); // the domain does not matter here
}

} // namespace br

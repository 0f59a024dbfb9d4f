/*
 * Writes the parts of a backup folder to disk, so that a reader can be run against real files.
 * AddFile stores a file's bytes at once but keeps its record in memory; the setters then change
 * those records, and WriteCatalogue encodes whatever has been collected. Call it last, since later
 * changes don't reach the catalogue already written. EncryptWith affects only the AddFile and
 * WriteCatalogue calls that follow it, and the bag is held by pointer, so it must outlive them.
 */
#include "support/backup_builder.h"

#include "support/manifest_db_writer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <plist/plist.h>
#include <stdexcept>

namespace test {
namespace {

// Seconds from 1970 to 2001, where plist dates start: Unix time 978307260 is stored as 60.
const long long kPlistEpochInUnixTime = 978307200;

// The parent folder must exist, since ofstream doesn't create it; a file that can't be opened ends
// in the throw.
void WriteFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

TempDir::TempDir()
{
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/brtest.XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path = std::string(pattern) + "/";
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // A test may have made the tree read-only; give the owner write access back.
    for (const auto &item : std::filesystem::recursive_directory_iterator(path, ignored))
        if (item.is_directory(ignored))
            std::filesystem::permissions(item.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    // The iterator visits what is inside path but not path itself, and deleting an entry needs
    // write access to the folder holding it.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path, ignored);
}

std::string InfoPlistBytes(const DeviceFacts &facts, PlistFormat format)
{
    plist_t dict = plist_new_dict();
    if (facts.deviceName)
        plist_dict_set_item(dict, "Device Name", plist_new_string(facts.deviceName->c_str()));
    // The difference must fit 32 bits, which reaches from late 1932 to early 2069.
    if (facts.lastBackupDate)
        plist_dict_set_item(dict, "Last Backup Date",
                            plist_new_date(static_cast<int32_t>(*facts.lastBackupDate -
                                                                kPlistEpochInUnixTime),
                                           0));
    if (facts.serialNumber)
        plist_dict_set_item(dict, "Serial Number", plist_new_string(facts.serialNumber->c_str()));
    if (facts.targetIdentifier)
        plist_dict_set_item(dict, "Target Identifier", plist_new_string(facts.targetIdentifier->c_str()));
    plist_dict_set_item(dict, "Product Type", plist_new_string("iPhone5,2"));
    char *bytes = nullptr;
    uint32_t length = 0;
    std::string out;
    if (format == PlistFormat::Xml) {
        plist_to_xml(dict, &bytes, &length);
        // Copied by length, as a binary plist can contain zero bytes, and before the buffer goes
        // back to libplist.
        out.assign(bytes, length);
        plist_to_xml_free(bytes);
    } else {
        plist_to_bin(dict, &bytes, &length);
        out.assign(bytes, length);
        plist_to_bin_free(bytes);
    }
    // The dictionary owns the nodes set in it, so this frees them too.
    plist_free(dict);
    return out;
}

BackupBuilder::BackupBuilder(const std::string &root, const std::string &name, Layout layout)
    : folder(root + name + "/"), layout(layout)
{
    std::filesystem::create_directories(folder);
}

void BackupBuilder::WriteInfoPlist(const DeviceFacts &facts, PlistFormat format)
{
    WriteRaw("Info.plist", InfoPlistBytes(facts, format));
}

void BackupBuilder::AddFile(const std::string &domain, const std::string &path,
                            const std::string &contents)
{
    const std::string stored = StoredPathOf(domain, path);
    std::filesystem::create_directories(std::filesystem::path(stored).parent_path());
    CatalogueRecord record;
    record.domain = domain;
    record.path = path;
    // The size of the plain contents, also when the stored file is longer because of padding.
    record.size = contents.size();
    if (encryption != nullptr) {
        // The seed follows the record count: with no earlier records the first file gets 100, the
        // next 101.
        const TestKey key = KeyOf(static_cast<int>(records.size()) + 100);
        record.encryptionKey = WrapWithClass(*encryption, 3, key);
        record.protectionClass = 3;
        WriteFile(stored, EncryptContents(contents, key));
    } else {
        WriteFile(stored, contents);
    }
    records.push_back(record);
}

void BackupBuilder::SetModifiedTime(const std::string &path, std::uint32_t seconds)
{
    // Matches by path alone, so records of that path in different domains all change; an unknown
    // path changes nothing.
    for (CatalogueRecord &record : records)
        if (record.path == path)
            record.modifiedTime = seconds;
}

void BackupBuilder::SetRecordedSize(const std::string &path, std::uint64_t size)
{
    for (CatalogueRecord &record : records)
        if (record.path == path)
            record.size = size;
}

void BackupBuilder::WriteCatalogue()
{
    if (layout == Layout::Mbdb) {
        WriteRaw("Manifest.mbdb", EncodeCatalogue(records));
        return;
    }
    std::vector<ManifestRow> rows;
    for (const CatalogueRecord &record : records)
        rows.push_back(RowOf(record));
    std::filesystem::remove(folder + "Manifest.db");
    WriteManifestDb(folder + "Manifest.db", rows);
    // The database must be complete on disk first: it is read back, encrypted and written over
    // itself.
    if (encryption != nullptr) {
        const TestKey key = KeyOf(4000);
        manifestKey = WrapWithClass(*encryption, 4, key);
        WriteRaw("Manifest.db", EncryptContents(ReadFileBytes(folder + "Manifest.db"), key));
    }
}

std::string BackupBuilder::StoredPathOf(const std::string &domain, const std::string &path) const
{
    const std::string name = StoredNameOf(domain, path);
    // A name starting "3d0d" is stored as 3d0d... in the flat layout and as 3d/3d0d... in the
    // other.
    return layout == Layout::Mbdb ? folder + name : folder + name.substr(0, 2) + "/" + name;
}

void BackupBuilder::WriteRaw(const std::string &name, const std::string &bytes) const
{
    WriteFile(folder + name, bytes);
}

std::string ReadFileBytes(const std::string &path)
{
    // A file that can't be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace test

#include "fuzz/fuzz_bodies.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

#include <sqlite3.h>

#include "support/plist_json.h"
#include "carve/deleted_rows.h"
#include "kind/device_database.h"
#include "ib/backup_facts.h"
#include "kind/safari/history.h"
#include "kind/sms/typedstream.h"
#include "crypto/backup_keys.h"
#include "crypto/decrypt_file.h"
#include "crypto/key_bag.h"
#include "ib/plain_copy.h"
#include "manifestdb/file_keys.h"
#include "manifestdb/mbfile_archive.h"
#include "plist/plist_file.h"
#include "mbdb/mbdb.h"
#include "util/utils.h"

namespace fuzz {
namespace {

// One private folder per process, for inputs read as files; removed when
// the process ends.
class Scratch {
public:
    Scratch()
    {
        // mkdtemp writes the chosen name into this array, so it cannot be a string literal.
        char pattern[] = "/tmp/brfuzz.XXXXXX";
        path = std::string(mkdtemp(pattern)) + "/";
    }
    ~Scratch() { std::filesystem::remove_all(path); }
    std::string path;
};

// Made on first use and shared by the bodies. A trap ends the process without running static
// destructors, so the folder then stays behind with the files of that run.
const std::string &Folder()
{
    static const Scratch scratch;
    return scratch.path;
}

void Write(const std::string &name, const std::uint8_t *data, std::size_t size)
{
    std::FILE *out = std::fopen((Folder() + name).c_str(), "wb");
    std::fwrite(data, 1, size, out);
    std::fclose(out);
}

// A trap stays in release builds, where assert may be compiled out, and libFuzzer records the
// input as a crash.
void Check(bool promise)
{
    if (!promise)
        __builtin_trap();
}

using Tree = std::unique_ptr<void, void (*)(plist_t)>;

} // namespace

void ReadCatalogue(const std::uint8_t *data, std::size_t size)
{
    Write("Manifest.mbdb", data, size);
    br::Mbdb mbdb;
    mbdb.Parse(Folder());
    for (const auto &record : mbdb.Records())
        Check(record.storedName.size() == 40);
    // Its plain copy holds the same records, none with a key.
    const std::string plain = Folder() + "plain-catalogue/";
    // The folder must start empty: when no copy is written below, parsing it has to find nothing,
    // and a leftover catalogue would be read instead.
    std::filesystem::remove_all(plain);
    std::filesystem::create_directory(plain);
    // Only a catalogue with a problem and no records is left unwritten; both counts are then
    // expected to be 0.
    if (!mbdb.Records().empty() || mbdb.Problem().empty())
        Check(mbdb.WritePlainCatalogue(plain));
    br::Mbdb copy;
    copy.Parse(plain);
    Check(copy.Count() == mbdb.Count());
    for (std::size_t i = 0; i < copy.Count(); ++i)
        Check(copy.File(i).encryptionKey.empty() && copy.File(i).path == mbdb.File(i).path &&
              copy.File(i).size == mbdb.File(i).size);
    std::filesystem::remove_all(plain);
}

void DecodeArchive(const std::uint8_t *data, std::size_t size)
{
    br::MBFileFacts facts;
    const bool decoded = br::DecodeMBFile(data, size, facts);
    if (decoded)
        Check(facts.encryptionKey.size() <= size);
    // Without its key an archive the reader takes keeps its numbers (its
    // texts are as libplist reads them: cut at a NUL or a byte out of place,
    // which no device's path holds), unless libplist reads it otherwise or
    // not at all: then none is kept.
    const std::optional<std::string> plain = br::ArchiveWithoutKey(data, size);
    // No result at all is accepted only when the archive did not decode or held no key. An empty
    // text passes too, and skips the comparison below.
    Check(plain || !decoded || facts.encryptionKey.empty());
    br::MBFileFacts after;
    if (decoded && plain && !plain->empty())
        Check(br::DecodeMBFile(plain->data(), plain->size(), after) && after.encryptionKey.empty() &&
              after.size == facts.size && after.mode == facts.mode && after.lastModified == facts.lastModified &&
              after.birth == facts.birth && after.protectionClass == facts.protectionClass);
}

void ReadPlists(const std::uint8_t *data, std::size_t size)
{
    for (const char *name : {"Info.plist", "Manifest.plist", "Status.plist", "History.plist"})
        Write(name, data, size);
    // Zeroed, so a fact that is not found stays null and can still be passed to free.
    BackupEntry entry{};
    br::ReadBackupFacts(entry, Folder());
    for (char *fact : {entry.deviceName, entry.lastBackupDate, entry.serialNumber, entry.productVersion})
        std::free(fact);
    Tree history(plist_new_array(), plist_free);
    br::ReadHistoryPlist(Folder() + "History.plist", history.get());
    Check(IsValidUtf8(PlistToJson(history.get())));
    // A plain Manifest.plist is a property list that says it is not encrypted.
    const std::string plain = br::PlainManifestPlist(Folder());
    Tree manifest(plain.empty() ? nullptr : br::ParsePlist(plain.data(), plain.size()), plist_free);
    Check(plain.empty() || (manifest && plist_dict_get_item(manifest.get(), "BackupKeyBag") == nullptr));
}

void DecodeTypedstream(const std::uint8_t *data, std::size_t size)
{
    const std::string text = br::AttributedBodyText(std::string_view(reinterpret_cast<const char *>(data), size));
    Check(text.size() <= size);
}

} // namespace fuzz

namespace fuzz {

void ReadKeyBag(const std::uint8_t *data, std::size_t size)
{
    br::KeyBag bag;
    if (!br::ParseKeyBag(std::string_view(reinterpret_cast<const char *>(data), size), bag))
        return;
    Check(bag.iterations <= br::kMostKeyBagIterations && bag.doubleIterations <= br::kMostKeyBagIterations);
    for (const br::KeyBag::ClassKey &entry : bag.classes)
        Check(!entry.OpensWithPassword() || entry.wrapped.size() == br::KeyBag::kWrappedKeyLength);
    if (bag.iterations > 1000 || bag.doubleIterations > 1000)
        return; // the derivation itself is not what is fuzzed
    br::BackupKeys keys;
    const br::BackupKeys::Result result = keys.Unlock(bag, "password", nullptr);
    br::Key key{};
    const std::string blob(44, '\x01');
    // After any outcome but Unlocked the keys must refuse to unwrap; a successful unlock promises
    // nothing about this made-up blob.
    Check(result == br::BackupKeys::Result::Unlocked || !keys.UnwrapKey(blob, key));
}

void DecryptStoredFile(const std::uint8_t *data, std::size_t size)
{
    if (size < 32)
        return;
    br::Key key;
    std::copy(data, data + 32, key.begin());
    Write("stored", data + 32, size - 32);
    const std::string target = Folder() + "plain";
    // The input's size picks the checks, so each is tried with and without the other: 48 bytes
    // give the number 24 and the header, 49 neither, 50 the header alone, 51 the number 25 alone.
    // The explicit 16 keeps the NUL at the header's end.
    const br::DecryptCheck check{size % 3 == 0 ? std::optional<std::uint64_t>(size / 2) : std::nullopt,
                                 size % 2 == 0 ? std::string_view("SQLite format 3\0", 16) : std::string_view()};
    const std::optional<std::uint64_t> length = br::DecryptFile(Folder() + "stored", target, key, check);
    std::error_code error;
    const bool exists = std::filesystem::exists(target, error);
    // A copy exists exactly when decryption succeeded, and is shorter than its source.
    Check(exists == length.has_value());
    if (length) {
        Check(*length < size - 32 && std::filesystem::file_size(target) == *length);
        // Otherwise the next input that fails to decrypt would find this copy and trap.
        std::filesystem::remove(target);
    }
}

void CarveDatabase(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return;
    // The shape comes from a real schema, made once.
    static const std::string schema = [] {
        const std::string path = Folder() + "schema.db";
        sqlite3 *db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT NOT NULL, b INTEGER, c BLOB, d REAL, e)",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return path;
    }();
    br::DeviceDatabase db(schema);
    br::carve::TableShape shape(db, "t");
    shape.Date("b", 1, 4000000000);
    const std::size_t main = std::min<std::size_t>(size - 4, static_cast<std::size_t>(data[0]) << 24 |
                                                                 static_cast<std::size_t>(data[1]) << 16 |
                                                                 static_cast<std::size_t>(data[2]) << 8 | data[3]);
    Write("carve.db", data + 4, main);
    Write("carve.db-wal", data + 4 + main, size - 4 - main);
    const br::carve::DatabaseImage image(Folder() + "carve.db", Folder() + "carve.db-wal");
    for (const br::carve::CarvedRow &row : br::carve::CarveRows(image, shape)) {
        Check(row.fields.size() == shape.Columns().size());
        Check(row.fields[1].kind == br::carve::FieldValue::Kind::Text || row.fields[1].kind == br::carve::FieldValue::Kind::Lost);
    }
}

} // namespace fuzz

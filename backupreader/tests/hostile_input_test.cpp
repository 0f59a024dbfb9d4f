// A backup is untrusted input: crafted plists, special files where stored
// files belong, damaged databases and huge catalogues leave the rest of the
// backup, and the backups beside it, readable.
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <plist/plist.h>
#include <rapidjson/document.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "support/plist_json.h"
#include "kind/safari/history.h"
#include "ib/backup_list.h"
#include "manifestdb/manifest_db.h"
#include "mbdb/mbdb.h"
#include "support/backup_builder.h"
#include "support/device_schemas.h"
#include "util/utils.h"

namespace {

namespace fs = std::filesystem;

// Ends the whole run when a read blocks: a hung test would tell nothing.
class Watchdog {
public:
    // The thread sleeps until the destructor sets finished or the limit passes. The predicate also
    // covers a destructor that runs before the wait begins, and wake-ups without a notice.
    explicit Watchdog(std::chrono::seconds limit)
        : thread([this, limit] {
              std::unique_lock<std::mutex> lock(mutex);
              if (!done.wait_for(lock, limit, [this] { return finished; })) {
                  std::fputs("a read blocked: giving up\n", stderr);
                  std::abort();
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            // Setting the flag under the mutex keeps it from falling between the waiter's check
            // and its sleep, where the notice would be lost and the wait would run to the limit.
            std::lock_guard<std::mutex> lock(mutex);
            finished = true;
        }
        done.notify_one();
        // Destroying a std::thread that is still joinable ends the program.
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    // Declared last because members are initialised in this order: the thread starts at once and
    // uses the three above.
    std::thread thread;
};

// Owns the entries and frees them when the scope ends, including when a failed ASSERT returns
// early. It must not be copied, as both copies would free the same list.
struct List {
    explicit List(BackupEntry *head) : head(head) {}
    ~List() { br::FreeBackupList(head); }
    BackupEntry *head;
};

// Takes the lowest width bytes, the highest of them first: BigEndian(0x1234, 4) gives 00 00 12 34.
std::string BigEndian(std::uint64_t value, int width)
{
    std::string bytes;
    for (int i = width - 1; i >= 0; --i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// A binary property list of encoded objects, object 0 on top, with 4-byte
// references and offsets.
std::string BinaryPlist(const std::vector<std::string> &objects)
{
    std::string out = "bplist00";
    std::vector<std::size_t> offsets;
    for (const std::string &object : objects) {
        offsets.push_back(out.size());
        out += object;
    }
    const std::size_t table = out.size();
    for (std::size_t offset : offsets)
        out += BigEndian(offset, 4);
    // The 32-byte trailer: six zero bytes, the widths of an offset and of a reference, then the
    // object count, the index of the top object and the position of the offset table, each in 8
    // bytes.
    return out + std::string(6, '\0') + "\x04\x04" + BigEndian(objects.size(), 8) + BigEndian(0, 8) +
           BigEndian(table, 8);
}

// Up to 14 the length sits in the marker's low four bits; the value 15 there says that an integer
// with the length follows. "Device Name" has 11 characters and starts with 5B, "Last Backup Date"
// has 16 and starts with 5F 10 10.
std::string Ascii(const std::string &text) // below 256 bytes
{
    if (text.size() < 15)
        return static_cast<char>(0x50 | text.size()) + text;
    return std::string("\x5F\x10") + static_cast<char>(text.size()) + text;
}

// An array of refs, or a dictionary of keys then values (below 15 entries).
std::string Container(unsigned char marker, const std::vector<std::uint32_t> &refs)
{
    // A dictionary's count is of pairs, so six references make the marker D3.
    const std::size_t count = marker == 0xD0 ? refs.size() / 2 : refs.size();
    std::string object(1, static_cast<char>(marker | count));
    for (std::uint32_t ref : refs)
        object += BigEndian(ref, 4);
    return object;
}

// {"Device Name": "Deep", "Serial Number": "F2LX", "k": value}, value being objects[5].
std::vector<std::string> InfoWith(const std::string &value)
{
    // The references name keys 1, 2, 3 and values 4, 6, 5, so value lies at index 5 and whatever
    // it refers to can be appended from index 7 on.
    return {Container(0xD0, {1, 2, 3, 4, 6, 5}), Ascii("Device Name"), Ascii("Serial Number"), Ascii("k"),
            Ascii("Deep"), value, Ascii("F2LX")};
}

// Object 5 points to 7 and each further array to the one after it, until the empty array at index
// 7 + depth. With depth 2 that is 7 to 8, 8 to 9, and 9 empty. A reader that recurses needs a
// stack frame for each level.
std::string DeepBinary(std::uint32_t depth)
{
    std::vector<std::string> objects = InfoWith(Container(0xA0, {7}));
    for (std::uint32_t i = 0; i < depth; ++i)
        objects.push_back(Container(0xA0, {8 + i}));
    objects.push_back(Container(0xA0, {}));
    return BinaryPlist(objects);
}

std::string NanDate()
{
    // The byte 33 marks a date, which is stored as a big-endian double.
    std::string date = "\x33";
    const double nan = std::nan("");
    std::uint64_t bits;
    std::memcpy(&bits, &nan, 8);
    std::vector<std::string> objects = InfoWith(Ascii("x"));
    // Puts objects 7 and 8, appended next, in place of the pair k and its value; objects 3 and 5
    // stay in the file with nothing referring to them.
    objects[0] = Container(0xD0, {1, 2, 7, 4, 6, 8});
    objects.push_back(Ascii("Last Backup Date"));
    objects.push_back(date + BigEndian(bits, 8));
    return BinaryPlist(objects);
}

// Takes std::string so that a NUL inside the name reaches the file; extra goes in as further pairs
// of the same dictionary.
std::string XmlInfo(const std::string &deviceName, const std::string &extra = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Device Name</key><string>" +
           deviceName + "</string><key>Serial Number</key><string>F2LX</string>" + extra + "</dict></plist>";
}

std::string Repeat(const std::string &text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST(HostileInput, PlistsThatCrashOrExhaustLeaveAnEntryWithoutThoseFacts)
{
    setenv("TZ", "UTC", 1);
    const std::string nul("a\0b", 3);
    const struct {
        const char *folder;
        std::string bytes;
        bool serialKept; // the rest of the plist is still read
    } cases[] = {
        {"nul in xml", XmlInfo(nul), true},
        {"nul in binary",
         BinaryPlist({Container(0xD0, {1, 2, 3, 4}), Ascii("Device Name"), Ascii("Serial Number"), Ascii(nul),
                      Ascii("F2LX")}),
         true},
        {"deep xml", XmlInfo("Deep", "<key>k</key>" + Repeat("<array>", 100000) + Repeat("</array>", 100000)),
         false},
        {"deep binary", DeepBinary(100000), false},
        {"shared binary", "", false}, // written below: 40 levels, each referring twice to the next
        {"over the cap", XmlInfo("Big"), false},
    };
    test::TempDir root;
    for (const auto &c : cases) {
        test::BackupBuilder backup(root.Path(), c.folder);
        backup.WriteRaw("Info.plist", c.bytes);
    }
    // Object 5 refers twice to 7, and each of the 40 arrays twice to the next, so the leaf at
    // index 47 is reached by 2^41 paths. The file stays below a kilobyte, yet a reader that
    // expands shared objects would not finish in any useful time.
    std::vector<std::string> shared = InfoWith(Container(0xA0, {7, 7}));
    for (std::uint32_t i = 0; i < 40; ++i)
        shared.push_back(Container(0xA0, {8 + i, 8 + i}));
    shared.push_back(Ascii("leaf"));
    test::BackupBuilder(root.Path(), "shared binary").WriteRaw("Info.plist", BinaryPlist(shared));
    // Grows the file to 16777217 bytes, one more than 16 MiB; the text at its start remains a
    // complete plist.
    fs::resize_file(root.Path() + "over the cap/Info.plist", (16u << 20) + 1);
    test::BackupBuilder nan(root.Path(), "nan date");
    nan.WriteRaw("Info.plist", NanDate());
    test::BackupBuilder good(root.Path(), "good");
    good.WriteInfoPlist(test::DeviceFacts{std::string("Good"), 1700000000, std::string("G1")});

    // Declared before the list, so it still watches while the list is freed.
    Watchdog watchdog(std::chrono::seconds(60));
    List list(br::ListBackupsIn(root.Path()));
    std::map<std::string, const BackupEntry *> byFolder;
    // folderPath ends in a slash, so parent_path drops the slash alone and filename then gives the
    // folder's own name.
    for (const BackupEntry *entry = list.head; entry != nullptr; entry = entry->next)
        byFolder[fs::path(entry->folderPath).parent_path().filename()] = entry;
    // The two beyond the table are "nan date" and "good". No plist, however damaged, may cost its
    // backup the place in the list.
    ASSERT_EQ(byFolder.size(), std::size(cases) + 2);
    for (const auto &c : cases) {
        const BackupEntry &entry = *byFolder.at(c.folder);
        // libplist 2.2 itself cuts a binary string at its NUL.
        const bool cutByLibplist = std::string(c.folder) == "nul in binary" && entry.deviceName != nullptr &&
                                   std::string(entry.deviceName) == "a";
        if (!cutByLibplist) {
            EXPECT_EQ(entry.deviceName, nullptr) << c.folder;
        }
        EXPECT_EQ(entry.serialNumber != nullptr, c.serialKept) << c.folder;
    }
    EXPECT_STREQ(byFolder.at("nan date")->deviceName, "Deep");
    EXPECT_STREQ(byFolder.at("nan date")->lastBackupDate, "1970-01-01 00:00:00") << "as a missing date";
    EXPECT_STREQ(byFolder.at("good")->deviceName, "Good");
    EXPECT_STREQ(byFolder.at("good")->serialNumber, "G1");
}

TEST(HostileInput, HistoryPlistWithNulsKeepsItsOtherEntries)
{
    const std::string nul("\0", 1);
    // The first entry has its NUL in the address and is dropped whole. The second loses the key
    // and the title that hold one but keeps its address and visitCount.
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                            "<key>WebHistoryDates</key><array>"
                            "<dict><key></key><string>https://a" + nul + "b/</string></dict>"
                            "<dict><key></key><string>https://ok/</string><key>ti" + nul +
                            "tle</key><string>x</string><key>title</key><string>T" + nul +
                            "</string><key>visitCount</key><integer>2</integer></dict>"
                            "</array></dict></plist>";
    test::TempDir dir;
    std::FILE *out = std::fopen((dir.Path() + "History.plist").c_str(), "wb");
    std::fwrite(xml.data(), 1, xml.size(), out);
    std::fclose(out);
    plist_t result = plist_new_array();
    br::ReadHistoryPlist(dir.Path() + "History.plist", result);
    EXPECT_EQ(PlistToJson(result), R"([{"url":"https://ok/","type":"history","visitCount":2}])");
    plist_free(result);
}

// What takes the place of a file. FolderLinkOut replaces the folder around it instead, leaving the
// file itself an ordinary one.
enum class Special { Fifo, LinkOut, DevZero, Directory, FolderLinkOut };

const char *Name(Special kind)
{
    switch (kind) {
    case Special::Fifo: return "named pipe";
    case Special::LinkOut: return "link out of the backup";
    case Special::DevZero: return "link to /dev/zero";
    case Special::Directory: return "directory";
    case Special::FolderLinkOut: return "its folder a link out";
    }
    return "";
}

// Puts a special file where path was; a link out leads to a copy of what
// path held, in outside.
void MakeSpecial(Special kind, const std::string &path, const std::string &outside)
{
    const fs::path target = fs::path(outside) / fs::path(path).filename();
    if (kind == Special::FolderLinkOut) {
        const fs::path folder = fs::path(path).parent_path();
        // The folder keeps its contents and stays reachable through the link. rename works only
        // within one file system, so both places must share one.
        const fs::path moved = fs::path(outside) / folder.filename();
        fs::rename(folder, moved);
        fs::create_directory_symlink(moved, folder);
        return;
    }
    if (kind == Special::LinkOut)
        fs::copy_file(path, target, fs::copy_options::overwrite_existing);
    // The copy above has to come first. Neither mkfifo nor the symlink call replaces an existing
    // name, hence the removal.
    fs::remove(path);
    switch (kind) {
    // A failed ASSERT leaves only this function, so the calling test goes on.
    case Special::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
    case Special::LinkOut: fs::create_symlink(target, path); break;
    case Special::DevZero: fs::create_symlink("/dev/zero", path); break;
    default: fs::create_directory(path);
    }
}

const char kCallPath[] = "Library/CallHistory/call_history.db";

// A backup with Info.plist and one call, in either layout.
std::string WriteBackup(const std::string &root, test::Layout layout)
{
    test::BackupBuilder backup(root, "b", layout);
    backup.WriteInfoPlist(test::DeviceFacts{std::string("Phone"), 1700000000, std::string("S1")});
    backup.AddFile("WirelessDomain", kCallPath,
                   test::DatabaseBytes(std::string(test::kCallHistorySchema) +
                                       "INSERT INTO call (address,date,flags,duration) VALUES ('555',0,4,0);"));
    backup.WriteCatalogue();
    backup.WriteRaw("Manifest.plist", "<plist><dict/></plist>"); // still a backup without the others
    return backup.StoredPathOf("WirelessDomain", kCallPath);
}

TEST(HostileInput, SpecialFilesReadAsAbsentAndNothingBlocks)
{
    for (test::Layout layout : {test::Layout::Mbdb, test::Layout::ManifestDb}) {
        const bool modern = layout == test::Layout::ManifestDb;
        for (Special kind : {Special::Fifo, Special::LinkOut, Special::DevZero, Special::Directory,
                             Special::FolderLinkOut}) {
            if (kind == Special::FolderLinkOut && !modern)
                continue; // stored files of old backups sit in the backup folder itself
            const std::string where = std::string(Name(kind)) + (modern ? ", Manifest.db" : ", Manifest.mbdb");
            test::TempDir root, outside;
            const std::string stored = WriteBackup(root.Path(), layout);
            const std::string folder = root.Path() + "b/";
            Watchdog watchdog(std::chrono::seconds(60));
            {
                // Reading the intact backup first shows that the later "null" comes from the
                // special file and not from a broken set-up.
                List list(br::ListBackupsInFolder(folder.c_str()));
                ASSERT_NE(list.head, nullptr) << where;
                plist_t calls = br::ScanKind(list.head, KIND_CALL_HISTORY);
                EXPECT_NE(PlistToJson(calls).find("555"), std::string::npos) << where;
                plist_free(calls);
            }
            MakeSpecial(kind, stored, outside.Path());
            {
                List list(br::ListBackupsInFolder(folder.c_str()));
                plist_t calls = br::ScanKind(list.head, KIND_CALL_HISTORY);
                EXPECT_EQ(PlistToJson(calls), "null") << "no call: stored database " << where;
                plist_free(calls);
            }
            // The catalogue and Info.plist lie directly in the backup folder, so replacing their
            // parent would move the whole backup.
            if (kind == Special::FolderLinkOut)
                continue;
            const std::string catalogue = folder + (modern ? "Manifest.db" : "Manifest.mbdb");
            MakeSpecial(kind, catalogue, outside.Path());
            MakeSpecial(kind, folder + "Info.plist", outside.Path());
            List list(br::ListBackupsInFolder(folder.c_str()));
            // Manifest.plist is untouched and is enough for the folder to be listed as a backup.
            ASSERT_NE(list.head, nullptr) << where;
            EXPECT_EQ(br::EntryCatalogue(*list.head).Count(), 0u) << "catalogue: " << where;
            EXPECT_NE(list.head->catalogueProblem, nullptr) << where;
            EXPECT_EQ(list.head->deviceName, nullptr) << "Info.plist: " << where;
        }
    }
}

TEST(HostileInput, PicturesOutsideTheBackupAreNotInIt)
{
    test::TempDir root, outside;
    test::BackupBuilder backup(root.Path(), "b");
    backup.AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG", "jpeg");
    backup.AddFile("CameraRollDomain", "Media/PhotoData/Photos.sqlite",
                   test::DatabaseBytes(std::string(test::kPhotosSchema) +
                                       "INSERT INTO ZGENERICASSET (Z_PK,ZDIRECTORY,ZFILENAME) VALUES "
                                       "(1,'DCIM/100APPLE','IMG_0001.JPG');"));
    backup.WriteCatalogue();
    // The link leads to a copy with the same bytes, and both the catalogue and Photos.sqlite still
    // name the picture, so only its place outside the backup can exclude it.
    MakeSpecial(Special::LinkOut, backup.StoredPathOf("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG"),
                outside.Path());
    List list(br::ListBackupsInFolder(backup.Folder().c_str()));
    plist_t photos = br::ScanKind(list.head, KIND_CAMERA_ROLL);
    const std::string json = PlistToJson(photos);
    plist_free(photos);
    EXPECT_EQ(json, "[]") << "a picture the backup does not hold is left out";
}

TEST(HostileInput, DamagedDatabaseIsNamedInTheWarnings)
{
    // The first has no SQLite header. The second keeps its header but ends after 1536 bytes, which
    // SQLite reports with another message.
    const struct {
        const char *what;
        std::string bytes;
        const char *error;
    } cases[] = {
        {"not a database", std::string(4096, 'x'), "file is not a database"},
        {"cut short", test::DatabaseBytes(std::string(test::kCallHistorySchema) +
                                          "INSERT INTO call (address,date,flags,duration) VALUES ('555',0,4,0);")
                          .substr(0, 1536),
         "database disk image is malformed"},
    };
    for (const auto &c : cases) {
        test::TempDir root;
        test::BackupBuilder backup(root.Path(), "b");
        backup.AddFile("WirelessDomain", kCallPath, c.bytes);
        backup.WriteCatalogue();
        List list(br::ListBackupsInFolder(backup.Folder().c_str()));
        plist_t calls = br::ScanKind(list.head, KIND_CALL_HISTORY);
        EXPECT_EQ(PlistToJson(calls), "null") << c.what;
        plist_free(calls);
        const std::vector<std::string> warnings = br::EntryCatalogue(*list.head).Warnings();
        ASSERT_EQ(warnings.size(), 1u) << c.what;
        EXPECT_EQ(warnings[0], std::string(kCallPath) + ": damaged database: " + c.error);
    }
}

// Parses the catalogue of folder as layout keeps it, with a lowered limit.
std::unique_ptr<br::Catalogue> ParseLimited(test::Layout layout, const std::string &folder, std::size_t limit)
{
    // The limit must be set before Parse, which applies it. What Parse returns is not looked at
    // here: the callers judge by Count and Problem.
    if (layout == test::Layout::Mbdb) {
        auto mbdb = std::make_unique<br::Mbdb>();
        mbdb->LimitRecords(limit);
        mbdb->Parse(folder);
        return mbdb;
    }
    auto db = std::make_unique<br::ManifestDb>();
    db->LimitRecords(limit);
    db->Parse(folder);
    return db;
}

TEST(HostileInput, CataloguesPastTheLimitAreRefusedEmpty)
{
    test::TempDir root;
    for (test::Layout layout : {test::Layout::Mbdb, test::Layout::ManifestDb}) {
        const std::string name = layout == test::Layout::Mbdb ? "old" : "new";
        test::BackupBuilder backup(root.Path(), name, layout);
        for (const char *path : {"a", "b", "c"})
            backup.AddFile("HomeDomain", path, "x");
        backup.WriteCatalogue();
        // The limit itself is allowed: three files pass with 3 and are refused with 2. A refusal
        // keeps none of them, not the first two.
        EXPECT_EQ(ParseLimited(layout, backup.Folder(), 3)->Count(), 3u) << name;
        const auto refused = ParseLimited(layout, backup.Folder(), 2);
        EXPECT_EQ(refused->Count(), 0u) << name;
        EXPECT_EQ(refused->Problem(),
                  "too large: the catalogue lists more than 2 files, more than this program can hold in memory");
    }
}

// A sparse Manifest.mbdb of zeros is millions of minimal records that take
// no disk: they are counted and refused before any is kept.
TEST(HostileInput, SparseCatalogueIsRefusedBeforeItsRecordsCostMemory)
{
    test::TempDir root;
    test::BackupBuilder backup(root.Path(), "sparse");
    const std::string path = backup.Folder() + "Manifest.mbdb";
    {
        std::FILE *file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // Written with a length because the six-byte header ends in a NUL.
        std::fwrite("mbdb\x05\x00", 1, 6, file);
        std::fclose(file);
    }
    // Extends the file to 104857600 bytes without writing the rest, so it holds about twice as
    // many records as the limit set below.
    ASSERT_EQ(truncate(path.c_str(), 100 << 20), 0); // 2 million records of 50 zero bytes
    // ru_maxrss is the peak of the whole process and does not fall, so the difference shows how
    // far Parse raised it above what was reached before; Linux counts it in KiB.
    rusage before;
    getrusage(RUSAGE_SELF, &before);
    br::Mbdb mbdb;
    mbdb.LimitRecords(1000000);
    EXPECT_FALSE(mbdb.Parse(backup.Folder()));
    rusage after;
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(mbdb.Count(), 0u);
    EXPECT_EQ(mbdb.Problem().rfind("too large: the catalogue lists more than 1000000 files", 0), 0u) << mbdb.Problem();
    // Keeping the first million records before the refusal took some 400 MB.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024) << "KiB of peak memory";
}

TEST(HostileInput, JsonStaysValidForAnyValue)
{
    plist_t root = plist_new_array();
    // Reals, finite or not, are left out of the JSON, so the text starts with the brackets of the
    // nested arrays.
    plist_array_append_item(root, plist_new_real(std::nan("")));
    plist_array_append_item(root, plist_new_real(HUGE_VAL));
    plist_array_append_item(root, plist_new_real(1.5));
    plist_t deep = plist_new_array();
    // Appending hands the node to its parent, so freeing root at the end frees the whole tree.
    plist_array_append_item(root, deep);
    // 600 levels pass the writer's depth limit, so the innermost arrays must be missing without
    // unbalancing the brackets.
    for (int i = 0; i < 600; ++i) {
        plist_t inner = plist_new_array();
        plist_array_append_item(deep, inner);
        deep = inner;
    }
    plist_array_append_item(root, plist_new_string("raw \xff"));
    plist_t dict = plist_new_dict();
    // Each byte that is not part of valid UTF-8 becomes one U+FFFD: FF FE gives two, the encoded
    // surrogate ED A0 80 three, F4 90 80 80, which lies past U+10FFFF, four, and the cut E2 82
    // two. C3 A9 is valid and stays.
    DictSetString(dict, "bad", "\xff\xfe ok \xc3\xa9 \xed\xa0\x80 \xf4\x90\x80\x80 cut \xe2\x82");
    plist_array_append_item(root, dict);
    const std::string json = PlistToJson(root);
    plist_free(root);
    rapidjson::Document parsed;
    // Without this flag rapidjson would accept malformed UTF-8 inside strings.
    parsed.Parse<rapidjson::kParseValidateEncodingFlag>(json.c_str());
    EXPECT_FALSE(parsed.HasParseError()) << json.substr(json.size() - 120);
    // Scanners make texts, integers, arrays and dictionaries only: other values are left out.
    EXPECT_EQ(json.substr(0, 6), "[[[[[[");
    EXPECT_NE(json.find("\"raw \xEF\xBF\xBD\""), std::string::npos);
    EXPECT_NE(json.find("[[]]]"), std::string::npos) << "a value past the depth limit is left out";
    EXPECT_NE(json.find("{\"bad\":\"\uFFFD\uFFFD ok \u00E9 \uFFFD\uFFFD\uFFFD \uFFFD\uFFFD\uFFFD\uFFFD cut \uFFFD\uFFFD\"}"),
              std::string::npos)
        << json.substr(json.size() - 80);
}

} // namespace

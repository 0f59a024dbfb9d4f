#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/schema.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "catalogue/encrypted_catalogue.h"
#include "ib/backup_list.h"
#include "ib/unlock.h"
#include "kind/kind_table.h"
#include "result/json_sink.h"

#include "support/backup_builder.h"
#include "support/cli_run.h"
#include "support/backup_encryptor.h"
#include "support/device_schemas.h"
#include "support/locked_pair.h"
#include "support/manifest_db_writer.h"
#include "support/plist_json.h"
#include "support/sample_backup.h"

namespace {

using test::Cli;
using test::CliRun;
using test::Quote;
using test::Shell;

// Each test starts with a fresh root holding two backups, one with two files and one with nothing
// in it, and adds others of its own where it needs them.
class CliTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The expected dates are written as UTC, and the tool inherits this variable.
        setenv("TZ", "UTC", 1);
        // The name has spaces and a non-ASCII letter, so command lines have to quote it.
        test::BackupBuilder phone(root.Path(), "Zoë backup 1");
        // 1700000000 is 2023-11-14 22:13:20 UTC, the date that the list test expects.
        phone.WriteInfoPlist(test::DeviceFacts{std::string("Zoë’s iPhone"), 1700000000,
                                               std::string("F2LX")});
        phone.AddFile("HomeDomain", "Library/SMS/sms.db", "abc");
        phone.AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG 0001.JPG", "jpeg!");
        phone.WriteCatalogue();
        test::BackupBuilder(root.Path(), "empty");
    }
    test::TempDir root;
};

TEST_F(CliTest, ListsBackupsAndTheirFiles)
{
    CliRun list = Cli("list --root " + Quote(root.Path()));
    EXPECT_EQ(list.status, 0);
    // Eight columns to a line. A fact the backup lacks leaves its column empty but keeps the tab,
    // so later columns do not shift; the fifth is the number of files, 2 and 0 here.
    EXPECT_EQ(list.out, "Zoë backup 1\tZoë’s iPhone\t2023-11-14 22:13:20\tF2LX\t2\t\tno\t\n"
                        "empty\t\t\t\t0\t\tno\t\n");
    CliRun files = Cli("files --root " + Quote(root.Path()) + " 'Zoë backup 1'");
    EXPECT_EQ(files.status, 0);
    // The last column is the stored name, the SHA-1 of domain, hyphen and path. The first is
    // written out in digits, so the expectation does not rest on StoredNameOf alone.
    EXPECT_EQ(files.out, "HomeDomain\tLibrary/SMS/sms.db\t3\t3d0d7e5fb2ce288813306e4d4636395e047a3d28\n"
                         "CameraRollDomain\tMedia/DCIM/100APPLE/IMG 0001.JPG\t5\t" +
                             test::StoredNameOf("CameraRollDomain", "Media/DCIM/100APPLE/IMG 0001.JPG") +
                             "\n");
}

TEST_F(CliTest, ModernBackupsListTheirFactsAndFilesByPath)
{
    const std::string name = "00008110-000A1C4A1E82801E";
    test::BackupBuilder modern(root.Path(), name, test::Layout::ManifestDb);
    modern.WriteRaw("Info.plist", test::InfoPlistBytes(test::DeviceFacts{std::string("iPhone"), 1700000000,
                                                                         std::string("F9")},
                                                       test::PlistFormat::Xml));
    modern.WriteRaw("Manifest.plist", test::ManifestPlistBytes({false, std::string("17.4"), true}));
    modern.WriteRaw("Status.plist", test::StatusPlistBytes("finished"));
    test::CatalogueRecord big;
    big.domain = "CameraRollDomain";
    big.path = "Media/DCIM/100APPLE/IMG_0001.MOV";
    // More than 32 bits can hold (4294967295), so a size cut short anywhere on its way to the
    // output would show.
    big.size = 6000000000ULL;
    test::ManifestRow noSize = test::RowOf(big);
    noSize.path = "Media/DCIM/100APPLE/IMG_0002.HEIC";
    // The stored name derives from domain and path, so it has to be computed again after the path
    // changed.
    noSize.fileID = test::StoredNameOf(noSize.domain, noSize.path);
    // The false leaves the size out of the archived record; the files command then prints "-" in
    // that column rather than 0.
    noSize.file = test::MBFileArchive(big, false);
    test::ManifestRow bad = noSize;
    // A path where a hash belongs. The row counts among the 3 that list reports, but reading the
    // catalogue skips it, and neither it nor its path appears among the files.
    bad.fileID = "../../../../etc/passwd";
    test::WriteManifestDb(modern.Folder() + "Manifest.db", {test::RowOf(big), noSize, bad});

    // The list counts the catalogue's rows without reading them; reading them skips the unreadable one.
    CliRun list = Cli("list --root " + Quote(root.Path()), true);
    // Searched for, not compared whole, because the two backups of the fixture are in the same
    // list.
    EXPECT_NE(list.out.find(name + "\tiPhone\t2023-11-14 22:13:20\tF9\t3\t17.4\tno\tyes\n"), std::string::npos)
        << list.out;
    // Names the backup by its folder instead of by --root and a name.
    EXPECT_NE(Cli("files " + Quote(modern.Folder()), true).out.find(name + ": 1 catalogue rows skipped"),
              std::string::npos);

    CliRun files = Cli("files " + Quote(modern.Folder()));
    EXPECT_EQ(files.status, 0);
    EXPECT_EQ(files.out, "CameraRollDomain\tMedia/DCIM/100APPLE/IMG_0001.MOV\t6000000000\t" +
                             test::StoredNameOf("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.MOV") +
                             "\nCameraRollDomain\tMedia/DCIM/100APPLE/IMG_0002.HEIC\t-\t" + noSize.fileID + "\n");
}

TEST_F(CliTest, DamagedCatalogueIsSaidOnStandardError)
{
    test::BackupBuilder broken(root.Path(), "broken");
    broken.WriteRaw("Manifest.db", "not a database at all");
    CliRun run = Cli("files --root " + Quote(root.Path()) + " broken", true);
    EXPECT_EQ(run.status, 0);
    // The whole output is compared with both streams joined, which also proves that no file row
    // was printed.
    EXPECT_EQ(run.out, "backupreader-cli: broken: damaged: Manifest.db is not an SQLite database\n");
}

TEST_F(CliTest, EncryptedBackupsUnlockWithAPasswordFromTheEnvironmentOrStandardInput)
{
    test::WriteLockedNotesBackup(root.Path(), "locked", "s3cret");
    // A second builder on the folder just written; it serves only to replace Manifest.plist at the
    // end of the test.
    test::BackupBuilder locked(root.Path(), "locked", test::Layout::ManifestDb);
    // The line break that ends the password must not count as part of it: this file unlocks the
    // backup whose password is s3cret.
    std::ofstream(root.Path() + "right", std::ios::binary) << "s3cret\n";
    std::ofstream(root.Path() + "wrong", std::ios::binary) << "secret\n";
    const std::string backup = " --root " + Quote(root.Path()) + " locked";
    // Status 3 stands for a missing or wrong password, and nothing is printed on standard output
    // then. Cases that read no password file get /dev/null, so standard input has nothing to
    // offer.
    struct Case {
        const char *environment; // BACKUPREADER_PASSWORD, or null
        std::string arguments;
        int status;
        const char *out;
    } cases[] = {
        {nullptr, "unlock" + backup + " < /dev/null", 3, ""},
        {"secret", "unlock" + backup + " < /dev/null", 3, ""},
        {"s3cret", "unlock" + backup + " < /dev/null", 0, "ok\n"},
        {nullptr, "unlock --password-stdin" + backup + " < " + Quote(root.Path() + "wrong"), 3, ""},
        {nullptr, "unlock --password-stdin" + backup + " < " + Quote(root.Path() + "right"), 0, "ok\n"},
        {nullptr, "scan --password-stdin" + backup + " notes < " + Quote(root.Path() + "right"), 0,
         R"([{"create_date":"2001-01-01 00:00:00","modify_date":"2001-01-01 00:00:00","title":"Locked note",)"
         R"("body":"body"}])"
         "\n"},
        {nullptr, "files" + backup + " < /dev/null", 3, ""},
        // A picture is decrypted only when a program asks for it: no path that will never exist.
        {nullptr, "scan --password-stdin" + backup + " cameraroll < " + Quote(root.Path() + "right"), 0,
         R"([{"file_name":"IMG_0001.JPG","path":"","size":19,"type":1,"query_path":"DCIM/100APPLE/IMG_0001.JPG"}])"
         "\n"},
    };
    // The variable is removed right after each run, so that a case with a null environment does
    // not unlock with the password of the case before it.
    for (const Case &c : cases) {
        if (c.environment != nullptr)
            setenv("BACKUPREADER_PASSWORD", c.environment, 1);
        CliRun run = Cli(c.arguments);
        unsetenv("BACKUPREADER_PASSWORD");
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_EQ(run.out, c.out) << c.arguments;
    }
    // A key bag that cannot be read is no wrong password.
    locked.WriteRaw("Manifest.plist", test::ManifestPlistBytes({true, std::string("16.0"), true, "KEYBAG", ""}));
    // Runs after the cases, since the backup they share is now damaged. The password given is the
    // right one, so status 4 instead of 3 can only come from the key bag.
    CliRun damaged = Cli("unlock --password-stdin" + backup + " < " + Quote(root.Path() + "right"), true);
    EXPECT_EQ(damaged.status, 4);
    EXPECT_EQ(damaged.out, "backupreader-cli: damaged: the key bag in Manifest.plist cannot be read\n");
}

TEST_F(CliTest, DefaultRootIsTheUsersBackupFolder)
{
    test::TempDir home;
    test::BackupBuilder(home.Path() + "Apple Computer/MobileSync/Backup/", "only");
    // Without --root the tool looks below this folder for Apple Computer/MobileSync/Backup, which
    // the builder has just created.
    setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
    CliRun list = Cli("list");
    // Removed at once, because later tests in the same process would pass it on to the tool.
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, "only\t\t\t\t0\t\tno\t\n");
}

TEST_F(CliTest, ScanPrintsJsonByCodeOrName)
{
    const std::string backup = " --root " + Quote(root.Path()) + " 'Zoë backup 1' ";
    // A category that finds nothing prints [] or null depending on the category, with status 0
    // either way. The sms.db of this backup is just the three bytes abc, and messages still gives
    // an empty array. A number such as 9 is taken in place of a name.
    struct Case {
        const char *kind, *json;
    } cases[] = {{"notes", "[]\n"},      {"3", "[]\n"},          {"calls", "null\n"},
                 {"contacts", "[]\n"},   {"messages", "[]\n"},   {"safari", "[]\n"},
                 {"calendar", "null\n"}, {"reminders", "null\n"}, {"voicememos", "null\n"},
                 {"cameraroll", "null\n"}, {"9", "null\n"}};
    for (const Case &c : cases) {
        CliRun run = Cli("scan" + backup + c.kind);
        EXPECT_EQ(run.status, 0) << c.kind;
        EXPECT_EQ(run.out, c.json) << c.kind;
    }
}

// A scan's JSON with the folder the samples were written to replaced, the
// one part that differs between runs.
std::string Comparable(std::string json, const std::string &root)
{
    for (std::size_t at = json.find(root); at != std::string::npos; at = json.find(root, at))
        json.replace(at, root.size(), "<root>/");
    return json;
}

// The JSON a C caller's visitor sees, written by a JsonSink.
std::string VisitedJson(BackupEntry *entry, KindSelector kind)
{
    // Lambdas without captures convert to the plain function pointers of the C struct. Each one
    // casts its first argument back to the sink, so the context handed to ScanKindTo must be a
    // JsonSink.
    ScanVisitor visitor = {
        [](void *json) { static_cast<br::JsonSink *>(json)->BeginArray(); },
        [](void *json) { static_cast<br::JsonSink *>(json)->BeginDict(); },
        [](void *json) { static_cast<br::JsonSink *>(json)->End(); },
        [](void *json, const char *key) { static_cast<br::JsonSink *>(json)->Key(key); },
        [](void *json, const char *text, size_t length) {
            // Passes the length on, so a text is not cut at a NUL within it.
            static_cast<br::JsonSink *>(json)->Text(std::string_view(text, length));
        },
        [](void *json, uint64_t value) { static_cast<br::JsonSink *>(json)->Uint(value); }};
    br::JsonSink json(nullptr);
    br::ScanKindTo(entry, kind, &visitor, &json);
    return json.Finish();
}

// The scan results of the four samples, kept from before results were made
// as they are read: the command line's JSON, the tree of ScanKind and what a
// visitor of ScanKindTo is handed must all be the same, byte for byte, and
// scan all must hold each.
TEST_F(CliTest, ScanResultsOfTheSamplesAreUnchangedOnEveryPath)
{
    test::TempDir samples;
    test::WriteSampleBackups(samples.Path());
    setenv("BACKUPREADER_PASSWORD", test::kSamplePassword, 1);
    std::ifstream golden(std::string(SOURCE_DIR) + "/sample/scan_golden.txt");
    std::string line, listed;
    BackupEntry *entry = nullptr;
    rapidjson::Document allCategories;
    int compared = 0;
    while (std::getline(golden, line)) {
        std::istringstream head(line.substr(0, line.find('\t')));
        std::string folder;
        int kind = 0;
        head >> folder >> kind;
        const std::string expected = line.substr(line.find('\t') + 1) + "\n";
        const std::string where = folder + " " + std::to_string(kind);
        const CliRun run = Cli("scan --root " + Quote(samples.Path()) + " " + folder + " " + std::to_string(kind));
        EXPECT_EQ(Comparable(run.out, samples.Path()), expected) << where;

        if (folder != listed) {
            // scan all: one object of every category, each as its own scan gives it.
            const std::string all = Comparable(Cli("scan --root " + Quote(samples.Path()) + " " + folder + " all").out,
                                               samples.Path());
            allCategories.Parse(all.c_str());
            ASSERT_TRUE(allCategories.IsObject()) << folder;
            EXPECT_EQ(allCategories.MemberCount(), 12u) << folder;
            br::FreeBackupList(entry);
            entry = br::ListBackupsInFolder((samples.Path() + folder).c_str());
            ASSERT_NE(entry, nullptr) << where;
            if (entry->isLocked != 0) {
                ASSERT_EQ(br::UnlockBackup(entry, test::kSamplePassword, nullptr, nullptr), UNLOCK_OK);
            }
            listed = folder;
        }
        rapidjson::Document alone;
        alone.Parse(expected.c_str());
        const char *name = br::FindKind(kind)->name;
        EXPECT_TRUE(allCategories.HasMember(name) && allCategories[name] == alone) << where << " in scan all";
        plist_t tree = br::ScanKind(entry, kind);
        EXPECT_EQ(Comparable(PlistToJson(tree) + "\n", samples.Path()), expected) << where;
        plist_free(tree);
        EXPECT_EQ(Comparable(VisitedJson(entry, kind), samples.Path()), expected) << where;
        ++compared;
    }
    br::FreeBackupList(entry);
    unsetenv("BACKUPREADER_PASSWORD");
    EXPECT_EQ(compared, 48);
}

// The JSON of every category is described once, by a schema under docs/;
// the samples' scans (deleted rows included) follow them, and a key no
// schema names does not.
TEST_F(CliTest, ScansOfTheSamplesFollowTheirJsonSchemas)
{
    test::TempDir samples;
    test::WriteSampleBackups(samples.Path());
    setenv("BACKUPREADER_PASSWORD", test::kSamplePassword, 1);
    // Keyed by the category names, which are also the member names in the JSON of scan all. A
    // validator refers to its schema document, so the documents live as long as the test.
    std::map<std::string, std::unique_ptr<rapidjson::SchemaDocument>> schemas;
    std::vector<rapidjson::Document> schemaSources(std::size(br::kKinds));
    for (std::size_t i = 0; i < std::size(br::kKinds); ++i) {
        const std::string name = br::kKinds[i].name;
        schemaSources[i].Parse(
            test::ReadFileBytes(std::string(SOURCE_DIR) + "/../../docs/schemas/" + name + ".schema.json").c_str());
        ASSERT_TRUE(schemaSources[i].IsObject()) << name;
        schemas[name] = std::make_unique<rapidjson::SchemaDocument>(schemaSources[i]);
    }
    int validated = 0;
    for (const auto &backup : std::filesystem::directory_iterator(samples.Path())) {
        const std::string name = backup.path().filename();
        rapidjson::Document all;
        all.Parse(Cli("scan --deleted all --root " + Quote(samples.Path()) + " " + Quote(name) + " all").out.c_str());
        ASSERT_TRUE(all.IsObject()) << name;
        for (auto &category : all.GetObject()) {
            // at throws for a category without a schema, which fails the test. A validator keeps
            // state while it reads, so each category gets a new one.
            rapidjson::SchemaValidator validator(*schemas.at(category.name.GetString()));
            EXPECT_TRUE(category.value.Accept(validator))
                << name << " " << category.name.GetString() << ": " << validator.GetInvalidSchemaKeyword();
            // Counts the records of categories that are arrays; a null category adds nothing.
            validated += category.value.IsArray() ? static_cast<int>(category.value.Size()) : 0;
        }
        if (all["contacts"].IsArray() && !all["contacts"].Empty()) {
            // Proves that the schema can refuse at all: the same contacts, accepted a moment ago,
            // must fail once the first has one more key.
            all["contacts"][0].AddMember("undocumented", 1, all.GetAllocator());
            rapidjson::SchemaValidator validator(*schemas.at("contacts"));
            EXPECT_FALSE(all["contacts"].Accept(validator)) << "a key no schema names";
        }
    }
    unsetenv("BACKUPREADER_PASSWORD");
    // Empty or null categories could satisfy their schemas without a single record being checked,
    // so a minimum of real records is required.
    EXPECT_GT(validated, 200);
}

// Users link a backup, or the whole root, from another drive: read through
// the links, both generations give what their real folders give, and a
// stored file that is itself a link still reads as absent.
TEST_F(CliTest, LinkedRootsAndBackupFoldersReadLikeTheirRealFolders)
{
    namespace fs = std::filesystem;
    test::TempDir samples, links;
    test::WriteSampleBackups(samples.Path());
    fs::create_directory_symlink(samples.Path(), links.Path() + "root");
    fs::create_directory(links.Path() + "drive");
    fs::create_directory_symlink(links.Path() + "root", links.Path() + "drive/backups"); // a link above a link
    const std::string direct = " --root " + Quote(samples.Path()) + " ";
    for (const char *folder : {test::kSamplePhoneFolder, test::kSampleModernFolder}) {
        const std::string linkedFolder = links.Path() + "drive/backups/" + folder;
        // A real root that holds nothing but a link to one backup; it is made anew for each of the
        // two folders.
        fs::create_directory(links.Path() + "single");
        fs::create_directory_symlink(samples.Path() + folder, links.Path() + "single/" + folder);
        // Three ways in: a root that is a link, a linked folder in a real root, and the folder's
        // own path below a link that leads to another link.
        const std::string layouts[] = {" --root " + Quote(links.Path() + "root") + " " + folder + " ",
                                       " --root " + Quote(links.Path() + "single/") + " " + folder + " ",
                                       " " + Quote(linkedFolder) + " "};
        std::vector<std::string> commands = {"files"};
        for (int kind = 0; kind < 10; ++kind)
            commands.push_back("scan " + std::to_string(kind));
        for (const std::string &command : commands) {
            // The backup's name goes between the verb and the category, so "scan 3" is split into
            // "scan" and "3"; "files" leaves the category empty.
            const std::string verb = command.substr(0, command.find(' '));
            const std::string kind = command.size() > verb.size() ? command.substr(verb.size() + 1) : "";
            const CliRun expected = Cli(verb + direct + folder + " " + kind);
            ASSERT_EQ(expected.status, 0) << command;
            for (const std::string &layout : layouts) {
                const CliRun run = Cli(verb + layout + kind);
                EXPECT_EQ(run.status, 0) << command << layout;
                // Bookmarks carry the time of the scan, which may turn a second between runs.
                EXPECT_EQ(Comparable(run.out, samples.Path()), Comparable(expected.out, samples.Path()))
                    << command << layout;
            }
        }
        const std::string listed = Cli("list" + direct).out;
        const std::size_t at = listed.find(std::string(folder) + "\t");
        ASSERT_NE(at, std::string::npos);
        // With one backup in the root, the output must be exactly that backup's line from the full
        // list, line break included.
        EXPECT_EQ(Cli("list --root " + Quote(links.Path() + "single/")).out,
                  listed.substr(at, listed.find('\n', at) + 1 - at));
        // remove_all deletes a symbolic link itself and does not follow it, so the sample behind
        // the link stays.
        fs::remove_all(links.Path() + "single");
    }
    EXPECT_EQ(Cli("list --root " + Quote(links.Path() + "drive/backups")).out, Cli("list" + direct).out);

    // The modern sample's sms.db replaced by a link to a copy of itself.
    const CliRun files = Cli("files" + direct + test::kSampleModernFolder);
    const std::size_t line = files.out.find("HomeDomain\tLibrary/SMS/sms.db\t");
    ASSERT_NE(line, std::string::npos);
    // Goes to the end of the sms.db line, back to its last tab, and takes the 40 hex digits after
    // it. The first two digits name the subfolder that holds the file.
    const std::string id = files.out.substr(files.out.find_last_of('\t', files.out.find('\n', line)) + 1, 40);
    const std::string stored = samples.Path() + test::kSampleModernFolder + "/" + id.substr(0, 2) + "/" + id;
    fs::copy_file(stored, links.Path() + "sms.db");
    // The copy has to be made before this removal, and the link can only be created once the name
    // is free. The bytes behind the link are unchanged, so the empty array below comes from the
    // file being a link.
    fs::remove(stored);
    fs::create_symlink(links.Path() + "sms.db", stored);
    EXPECT_EQ(Cli("scan --root " + Quote(links.Path() + "root") + " " + test::kSampleModernFolder + " messages").out,
              "[]\n");
}

// The local text of a UTC "YYYY-MM-DD hh:mm:ss" in the zone of TZ.
std::string LocalOfUtc(const std::string &utc)
{
    std::tm t = {};
    // Anything but six numbers gives a text that no date can equal, so the comparison fails and
    // shows the input.
    if (std::sscanf(utc.c_str(), "%d-%d-%d %d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                    &t.tm_sec) != 6)
        return "unreadable: " + utc;
    // struct tm counts years from 1900 and months from 0. timegm then reads the fields as UTC and
    // localtime_r writes them in the current zone: 2023-11-14 22:13:20 becomes 17:13:20 in New
    // York.
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    const std::time_t when = timegm(&t);
    std::tm local;
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// The name of the run for messages, and how many dates of each sort were compared, so that a scan
// without dates cannot pass unnoticed.
struct DateCheck {
    std::string zone;
    int timed = 0, dateOnly = 0;
};

// Walks a scan in UTC and the same scan in another zone side by side: a
// timed value must be the same moment, a date-only one the same text.
void CompareDates(const rapidjson::Value &utc, const rapidjson::Value &local, DateCheck &check)
{
    ASSERT_EQ(utc.GetType(), local.GetType());
    if (utc.IsArray()) {
        ASSERT_EQ(utc.Size(), local.Size());
        for (rapidjson::SizeType i = 0; i < utc.Size(); ++i)
            CompareDates(utc[i], local[i], check);
        return;
    }
    if (!utc.IsObject())
        return;
    const bool allDay = utc.HasMember("all_day") && utc["all_day"] == "YES";
    for (auto member = utc.MemberBegin(); member != utc.MemberEnd(); ++member) {
        const std::string key = member->name.GetString();
        const rapidjson::Value &value = member->value, &other = local[member->name];
        if (!value.IsString()) {
            CompareDates(value, other, check);
            continue;
        }
        const std::string text = value.GetString(), seen = other.GetString();
        if (key == "birthday" || (allDay && (key == "start_date" || key == "end_date"))) {
            EXPECT_EQ(seen, text) << check.zone << " " << key;
            check.dateOnly += !text.empty();
        } else if (!text.empty() &&
                   (key == "date" || key == "create_date" || key == "modify_date" || key == "lastVisitedDate" ||
                    key == "start_date" || key == "end_date" || key == "creationDate")) {
            EXPECT_EQ(seen, LocalOfUtc(text)) << check.zone << " " << key;
            EXPECT_NE(seen, text) << check.zone << " " << key << ": no zone here is UTC at any moment";
            ++check.timed;
        }
    }
}

// One rule for every date of both generations: a stored date is a moment,
// shown in the user's zone (New York; Lord Howe with its half-hour summer
// time); dates without a time of day and all-day items stay put.
TEST_F(CliTest, EveryDateOfTheSamplesIsTheMomentInTheUsersZone)
{
    test::TempDir samples;
    test::WriteSampleBackups(samples.Path());
    for (const char *folder : {test::kSamplePhoneFolder, test::kSampleModernFolder}) {
        for (int kind = 0; kind < 10; ++kind) {
            const std::string command = "scan --root " + Quote(samples.Path()) + " " + folder + " " +
                                        std::to_string(kind);
            // Set again for every category, because the loop below leaves the last zone in place.
            setenv("TZ", "UTC", 1);
            rapidjson::Document utc;
            utc.Parse(Cli(command).out.c_str());
            ASSERT_FALSE(utc.HasParseError()) << folder << " " << kind;
            for (const char *zone : {"America/New_York", "Australia/Lord_Howe"}) {
                setenv("TZ", zone, 1);
                // The tool reads TZ when it starts, but localtime_r in this process need not
                // notice the change without tzset.
                tzset();
                rapidjson::Document local;
                local.Parse(Cli(command).out.c_str());
                ASSERT_FALSE(local.HasParseError()) << folder << " " << kind << " " << zone;
                DateCheck check{std::string(folder) + " " + std::to_string(kind) + " " + zone};
                CompareDates(utc, local, check);
                // The samples hold dates of both sorts where these categories have them.
                const bool timed = kind != 6 && kind < 8;
                const bool dateOnly = kind == 1 || kind == 5 || kind == 6;
                // Requires a date only where the category should have one; other categories may
                // have some or none.
                EXPECT_TRUE(!timed || check.timed > 0) << check.zone;
                EXPECT_TRUE(!dateOnly || check.dateOnly > 0) << check.zone;
            }
        }
    }
    setenv("TZ", "UTC", 1);
    tzset();
}

// Help goes to standard output with status 0, on its own or after any
// command; a usage error says the same on standard error with status 2.
TEST_F(CliTest, HelpAndVersionOnEveryCommand)
{
    for (const std::string command : {"", "list", "files", "scan", "unlock", "extract", "decrypt"}) {
        const std::string all = "usage: backupreader-cli list [--root DIR]\n       backupreader-cli files";
        const std::string own = "usage: backupreader-cli " + command + " [--root DIR]";
        for (const char *flag : {" --help", " -h"}) {
            const CliRun help = Cli(command + flag);
            EXPECT_EQ(help.status, 0) << command << flag;
            EXPECT_EQ(help.out.rfind(command.empty() ? all : own, 0), 0u) << command << flag << ": " << help.out;
        }
        const CliRun version = Cli(command + " --version");
        EXPECT_EQ(version.status, 0) << command;
        EXPECT_EQ(version.out.rfind("backupreader-cli ", 0), 0u) << command;
        EXPECT_TRUE(version.out.size() > 17 && std::isdigit(static_cast<unsigned char>(version.out[17]))) << version.out;
    }
    const CliRun wrong = Cli("scan --root " + Quote(root.Path()), true);
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.out.find("\nusage: backupreader-cli scan [--root DIR]"), std::string::npos) << wrong.out;
    EXPECT_EQ(Cli("scan --root " + Quote(root.Path())).out, "") << "nothing on standard output";
}

// extract copies the stored files as a tree of plain names under a folder of
// its own, decrypted, with the device's times; a name cannot climb out.
TEST_F(CliTest, ExtractWritesATreeOfSafeNamesAndNothingElse)
{
    test::BackupBuilder phone(root.Path(), "tree", test::Layout::ManifestDb);
    phone.AddFile("HomeDomain", "Library/SMS/sms.db", "sms");
    phone.AddFile("HomeDomain", "Library/SMSx/other", "other");
    phone.AddFile("HomeDomain", "Library/Notes/a\nb", "note");
    phone.AddFile("HomeDomain", "../../escape", "climb");
    phone.AddFile("HomeDomain", "/abs/evil", "rooted");
    phone.AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG", "jpeg");
    phone.SetModifiedTime("Library/SMS/sms.db", 1600000000);
    phone.WriteCatalogue();
    test::TempDir outs;
    const std::string some = outs.Path() + "some", all = outs.Path() + "all/";
    const std::string backup = " --root " + Quote(root.Path()) + " tree ";

    EXPECT_EQ(Cli("extract" + backup + Quote(some) + " HomeDomain/Library/SMS CameraRollDomain").status, 0);
    EXPECT_EQ(test::ReadFileBytes(some + "/HomeDomain/Library/SMS/sms.db"), "sms");
    EXPECT_EQ(test::ReadFileBytes(some + "/CameraRollDomain/Media/DCIM/100APPLE/IMG_0001.JPG"), "jpeg");
    EXPECT_FALSE(std::filesystem::exists(some + "/HomeDomain/Library/SMSx")) << "whole names only";
    EXPECT_FALSE(std::filesystem::exists(some + "/HomeDomain/Library/Notes"));
    struct stat status;
    ASSERT_EQ(stat((some + "/HomeDomain/Library/SMS/sms.db").c_str(), &status), 0);
    EXPECT_EQ(status.st_mtime, 1600000000);

    std::filesystem::create_directory(all);
    EXPECT_EQ(Cli("extract" + backup + Quote(all)).status, 0);
    EXPECT_EQ(test::ReadFileBytes(all + "HomeDomain/_../_../escape"), "climb");
    EXPECT_EQ(test::ReadFileBytes(all + "HomeDomain/abs/evil"), "rooted");
    EXPECT_EQ(test::ReadFileBytes(all + "HomeDomain/Library/Notes/a_b"), "note");
    EXPECT_FALSE(std::filesystem::exists(outs.Path() + "escape"));
    EXPECT_FALSE(std::filesystem::exists("/abs/evil"));

    const CliRun again = Cli("extract" + backup + Quote(all), true);
    EXPECT_EQ(again.status, 5) << "a folder that is not empty is refused";
    EXPECT_NE(again.out.find(": not empty; OUT must be a new or empty folder"), std::string::npos) << again.out;
    const CliRun inside = Cli("extract" + backup + Quote(phone.Folder() + "out"), true);
    EXPECT_EQ(inside.status, 5) << "the backup is never written";
    EXPECT_NE(inside.out.find("inside the backup"), std::string::npos) << inside.out;
    EXPECT_FALSE(std::filesystem::exists(phone.Folder() + "out"));

    test::TempDir samples;
    test::WriteSampleBackups(samples.Path());
    setenv("BACKUPREADER_PASSWORD", test::kSamplePassword, 1);
    const std::string plain = outs.Path() + "decrypted";
    EXPECT_EQ(Cli("extract --root " + Quote(samples.Path()) + " " + test::kSampleEncryptedFolder + " " + Quote(plain) +
                  " HomeDomain/Library/Notes")
                  .status,
              0);
    unsetenv("BACKUPREADER_PASSWORD");
    EXPECT_EQ(test::ReadFileBytes(plain + "/HomeDomain/Library/Notes/notes.sqlite").substr(0, 16),
              std::string("SQLite format 3\0", 16));
}

// The completions bash offers after words, where the tool on the PATH is
// another program: the one typed must be the one run.
std::string Completions(const std::string &words)
{
    static const test::TempDir other;
    const std::string impostor = other.Path() + "backupreader-cli";
    std::ofstream(impostor) << "#!/bin/sh\nprintf 'impostor\\t\\n'\n";
    chmod(impostor.c_str(), 0755);
    const std::string script = "PATH=" + Quote(other.Path()) + ":$PATH; source " +
                               Quote(std::string(SOURCE_DIR) + "/../resources/backupreader-cli.bash") +
                               "; COMP_WORDS=(" + words + "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
                               "_backupreader_cli; for word in \"${COMPREPLY[@]}\"; do printf '%s|' \"$word\"; done";
    return Shell("bash -c " + Quote(script) + " 2>&1").out;
}

TEST_F(CliTest, BashCompletesCommandsBackupsAndCategories)
{
    const std::string tool = Quote(BACKUPREADER_CLI);
    const std::string rooted = tool + " scan --root " + Quote(root.Path()) + " ";
    struct Case {
        std::string words, offered;
    } cases[] = {
        {tool + " ''", "list|files|scan|timeline|search|diff|unlock|extract|decrypt|--help|--version|"},
        {tool + " sc", "scan|"},
        {tool + " timeline --kind calls,v", "calls,voicememos|calls,voicemail|"},
        {tool + " timeline --format j", "jsonl|"},
        {rooted + "''", "Zoë\\ backup\\ 1|empty|"},
        {rooted + "Z", "Zoë\\ backup\\ 1|"},
        {rooted + "Zoë\\ b", "Zoë\\ backup\\ 1|"},
        {rooted + "\"'Zoë b'\"", "Zoë\\ backup\\ 1|"},
        {rooted + "'Zoë backup 1' m", "messages|"},
        {rooted + "'Zoë backup 1' a", "all|"},
        {rooted + "--deleted r", "recent|"},
        {rooted + "--format c", "csv|"},
        {rooted + "--format csv ''", "Zoë\\ backup\\ 1|empty|"},
        {tool + " list --r", "--root|"},
        {tool + " list ''", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Completions(c.words), c.offered) << c.words;
}

// What the phone keeps in Recently Deleted is given unless --deleted none
// says otherwise; nothing else of the scan changes.
TEST_F(CliTest, RecentlyDeletedItemsAreGivenUnlessLeftOut)
{
    test::TempDir samples;
    test::WriteSampleBackups(samples.Path());
    const std::string modern = "00008110-000A1C4A1E82801E";
    for (const char *kind : {"messages", "notes", "cameraroll"}) {
        const std::string given = Cli("scan --root " + Quote(samples.Path()) + " " + modern + " " + kind).out;
        const std::string none =
            Cli("scan --root " + Quote(samples.Path()) + " --deleted none " + modern + " " + kind).out;
        EXPECT_NE(given.find(R"("deleted":"recently")"), std::string::npos) << kind;
        EXPECT_EQ(none.find(R"("deleted")"), std::string::npos) << kind;
        EXPECT_LT(none.size(), given.size()) << kind;
        EXPECT_EQ(Cli("scan --root " + Quote(samples.Path()) + " --deleted recent " + modern + " " + kind).out, given);
    }
    // The CSV of messages marks them by their side, as the other categories mark their items.
    const std::string csv = Cli("scan --root " + Quote(samples.Path()) + " --deleted all --format csv " + modern +
                                " messages").out;
    for (const char *row : {"2025-12-01 00:37:11,Sent (Recently Deleted),\"Sorry, wrong chat\"",
                            "2025-12-11 00:10:00,\"Received (Deleted, recovered)\",Can you bring the tickets?"})
        EXPECT_NE(csv.find(row), std::string::npos) << row << "\n" << csv;
}

// Lines of text, each split at its tabs.
std::vector<std::vector<std::string>> Rows(const std::string &text)
{
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    // Only lines that end in a line break count; a remainder without one is dropped.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        // A row begins with one empty field and each tab adds another, so n tabs give n + 1 fields
        // and empty columns are kept.
        std::vector<std::string> &row = rows.emplace_back(1);
        for (char c : text.substr(start, end - start))
            if (c == '\t')
                row.emplace_back();
            else
                row.back() += c;
    }
    return rows;
}

TEST_F(CliTest, NamesWithTabsAndNewlinesKeepTheirRowsAndJsonParses)
{
    // Tab, line break and backslash are all allowed in a folder's name, and each has a meaning in
    // the tool's output.
    const std::string folder = "tab\there\nnew\\line";
    test::BackupBuilder odd(root.Path(), folder);
    odd.WriteRaw("Info.plist", "<plist><dict><key>Device Name</key><string>a\tb\r\nc</string></dict></plist>");
    odd.AddFile("HomeDomain", "Library/odd\tname\n.txt", "x");
    // The address is the bytes 35 FF 00 35 0A: the digit 5, a byte that is not valid UTF-8, a NUL,
    // another 5 and a line break. The JSON must hold the 5 and U+FFFD, and nothing from behind the
    // NUL.
    odd.AddFile("WirelessDomain", "Library/CallHistory/call_history.db",
                test::DatabaseBytes(std::string(test::kCallHistorySchema) +
                                    "INSERT INTO call (address,date,flags,duration) VALUES "
                                    "(CAST(X'35FF00350A' AS TEXT),0,4,0);"));
    odd.WriteCatalogue();

    const auto list = Rows(Cli("list --root " + Quote(root.Path())).out);
    // The two backups of the fixture and the odd one; a raw line break in the name would have made
    // a fourth row.
    ASSERT_EQ(list.size(), 3u);
    for (const auto &row : list)
        EXPECT_EQ(row.size(), 8u);
    // The backslash is doubled as well, so an escaped tab cannot be confused with a backslash
    // followed by the letter t.
    EXPECT_EQ(list[2][0], "tab\\there\\nnew\\\\line");
    EXPECT_EQ(list[2][1], "a\\tb\\r\\nc");
    const auto files = Rows(Cli("files " + Quote(odd.Folder())).out);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0][1], "Library/odd\\tname\\n.txt");
    EXPECT_EQ(files[0].size(), 4u);

    const std::string json = Cli("scan " + Quote(odd.Folder()) + " calls").out;
    rapidjson::Document parsed;
    // RapidJSON accepts invalid UTF-8 in strings unless this flag is set.
    parsed.Parse<rapidjson::kParseValidateEncodingFlag>(json.c_str());
    ASSERT_FALSE(parsed.HasParseError()) << json;
    EXPECT_EQ(std::string(parsed[0]["address"].GetString()), "5\xEF\xBF\xBD") << "the text up to its NUL, made valid";
}

TEST_F(CliTest, DamagedDatabaseWarnsAndKeepsTheExitCode)
{
    test::BackupBuilder damaged(root.Path(), "damaged");
    // The catalogue lists the file properly, but its content lacks SQLite's header, so the fault
    // shows only when the database is read.
    damaged.AddFile("WirelessDomain", "Library/CallHistory/call_history.db", std::string(4096, 'x'));
    damaged.WriteCatalogue();
    const CliRun run = Cli("scan " + Quote(damaged.Folder()) + " calls", true);
    EXPECT_EQ(run.status, 0) << "as for a backup without calls";
    EXPECT_NE(run.out.find("backupreader-cli: Library/CallHistory/call_history.db: damaged database: file is not a "
                           "database\n"),
              std::string::npos)
        << run.out;
}

// A path printed for a decrypted file names the tool's private copy, or
// nothing: only what is behind the paths compares.
void BlankPaths(rapidjson::Value &value)
{
    if (value.IsArray())
        for (auto &item : value.GetArray())
            BlankPaths(item);
    if (value.IsObject()) {
        for (auto &member : value.GetObject()) {
            // Matches the whole key, so query_path, which does not depend on where a file was
            // decrypted to, is still compared.
            if (std::string_view(member.name.GetString()) == "path")
                member.value.SetString("");
            else
                BlankPaths(member.value);
        }
    }
}

// Runs once for each catalogue layout. The temporary folders exist before the constructor's body
// runs, and the destructor takes the variable back before they are removed.
class CliDecryptTest : public testing::TestWithParam<test::Layout> {
protected:
    CliDecryptTest()
    {
        setenv("TZ", "UTC", 1);
        setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    }
    ~CliDecryptTest() override { unsetenv("XDG_RUNTIME_DIR"); }
    test::TempDir root, runtime, outs;
};

// The wrapped keys of the locked backup's files, as the backup stores them.
std::vector<std::string> FileKeys(const std::string &root)
{
    std::vector<std::string> keys;
    BackupEntry *entry = br::ListBackupNamed(root, "locked");
    // A backup that is missing or does not unlock gives an empty list, which the caller notices by
    // its count of six.
    if (entry != nullptr && br::UnlockBackup(entry, "pass word", nullptr, nullptr) == UNLOCK_OK) {
        const br::Catalogue &catalogue = br::EntryCatalogue(*entry);
        for (std::size_t i = 0; i < catalogue.Count(); ++i)
            if (!catalogue.File(i).encryptionKey.empty())
                keys.push_back(br::KeyBytes(catalogue.File(i).encryptionKey));
    }
    // The keys were copied into strings of their own, so the list can be released before they are
    // returned.
    br::FreeBackupList(entry);
    return keys;
}

// decrypt writes a plain backup that reads as the encrypted one did, holds
// none of its keys, and names what it could not decrypt.
TEST_P(CliDecryptTest, ThePlainCopyScansAsTheEncryptedBackupAndHoldsNoKey)
{
    const test::EncryptedBag bag = test::MakeKeyBag("pass word", GetParam() == test::Layout::ManifestDb);
    test::WriteLockedPair(root.Path(), GetParam(), bag);
    const std::string copy = outs.Path() + "copy";
    setenv("BACKUPREADER_PASSWORD", "pass word", 1);
    const CliRun run = Cli("decrypt --root " + Quote(root.Path()) + " locked " + Quote(copy), true);
    const std::string locked = Cli("scan --root " + Quote(root.Path()) + " locked all").out;
    unsetenv("BACKUPREADER_PASSWORD");
    EXPECT_EQ(run.status, 6) << run.out;
    for (const char *said : {"HomeDomain Library/SMS/sms.db: not copied: cannot be decrypted\n",
                             "CameraRollDomain Media/DCIM/100APPLE/IMG_0002.JPG: not copied: not in the backup\n"})
        EXPECT_NE(run.out.find(said), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("decrypting"), std::string::npos) << "no progress into a pipe";

    EXPECT_EQ(Cli("list --root " + Quote(outs.Path())).out, "copy\tPhone\t1970-01-01 00:00:00\tS\t6\t15.1\tno\t\n");
    rapidjson::Document encrypted, plain;
    encrypted.Parse(locked.c_str());
    plain.Parse(Cli("scan " + Quote(copy) + " all").out.c_str());
    ASSERT_TRUE(encrypted.IsObject() && plain.IsObject()) << locked;
    BlankPaths(encrypted);
    BlankPaths(plain);
    for (auto &category : encrypted.GetObject())
        EXPECT_TRUE(plain[category.name] == category.value) << category.name.GetString();
    test::BackupBuilder twin(root.Path(), "plain", GetParam());
    for (const char *path : {"Library/Notes/notes.sqlite", "Library/AddressBook/AddressBook.sqlitedb"}) {
        const std::string stored = twin.StoredPathOf("HomeDomain", path).substr(twin.Folder().size());
        EXPECT_EQ(test::ReadFileBytes(copy + "/" + stored), test::ReadFileBytes(twin.Folder() + stored)) << path;
    }

    const std::vector<std::string> keys = FileKeys(root.Path());
    ASSERT_EQ(keys.size(), 6u);
    for (const auto &item : std::filesystem::recursive_directory_iterator(copy)) {
        if (!item.is_regular_file())
            continue;
        const std::string bytes = test::ReadFileBytes(item.path());
        EXPECT_EQ(bytes.find(bag.bytes.substr(0, 64)), std::string::npos) << item.path() << ": the key bag";
        for (const std::string &key : keys)
            EXPECT_EQ(bytes.find(key.substr(4)), std::string::npos) << item.path() << ": a file key";
    }
    EXPECT_EQ(Cli("decrypt --root " + Quote(root.Path()) + " plain " + Quote(copy)).status, 5) << "not empty";
    // On a terminal it says how far it is.
    const std::string terminal = "script -qec " +
                                 Quote(Quote(BACKUPREADER_CLI) + " decrypt --root " + Quote(root.Path()) + " plain " +
                                       Quote(outs.Path() + "second")) +
                                 " /dev/null";
    const std::string shown = Shell(terminal).out;
    EXPECT_NE(shown.find("decrypting 100 % (6 of 6 files)"), std::string::npos) << shown;

    std::filesystem::create_directory_symlink(root.Path() + "plain", outs.Path() + "link");
    EXPECT_EQ(Cli("decrypt --root " + Quote(root.Path()) + " plain " + Quote(outs.Path() + "link/copy")).status, 5)
        << "inside the backup, through a link";
    EXPECT_FALSE(std::filesystem::exists(root.Path() + "plain/copy"));
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, CliDecryptTest, testing::Values(test::Layout::Mbdb, test::Layout::ManifestDb),
                         [](const testing::TestParamInfo<test::Layout> &info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, hence the underscore in place of a dot.
                             return info.param == test::Layout::Mbdb ? "Ios9" : "Ios10_2";
                         });

} // namespace

/*
 * Builds small backup folders on disk and checks what listing them yields: which folders become
 * entries, in what order, and which facts or nulls each entry carries. A fixture test first writes
 * folders through BackupBuilder, then lists them, then walks the linked entries against a table of
 * expected values. Catalogues are a second step, reached through br::EntryCatalogue on an entry
 * that is still alive. The fixture owns one temporary root and one list. The BackupRoot test
 * stands apart and works on environment variables alone.
 */
#include <cstdlib>
#include <ctime>
#include <string>
#include <filesystem>
#include <gtest/gtest.h>

#include "ib/backup_list.h"
#include "ib/backup_root.h"
#include "mbdb/mbdb.h"
#include "support/backup_builder.h"
#include "support/device_schemas.h"
#include "support/manifest_db_writer.h"

namespace {

using test::BackupBuilder;
using test::DeviceFacts;
using test::PlistFormat;

// The fixture frees the list left in head when a test ends. List() overwrites head without freeing
// it, so a test that lists again must first release a non-null list.
class BackupListTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The tables below hold dates as fixed UTC texts, while the library writes local time.
        // Without this, 1700000000 would read 22:13:20 on a machine in UTC and something else
        // elsewhere. tzset makes the C library take up the new value.
        setenv("TZ", "UTC", 1);
        tzset();
    }
    // head is still null when a test listed nothing, so this also depends on FreeBackupList
    // accepting null, which TwoListsAreIndependent calls for directly.
    void TearDown() override { br::FreeBackupList(head); }

    BackupEntry *List()
    {
        head = br::ListBackupsIn(root.Path());
        return head;
    }

    test::TempDir root;
    BackupEntry *head = nullptr;
};

// Lets a table write a null field as the text "(null)". It also keeps null away from the
// std::string constructor, which must not be given one.
const char *Or(const char *text)
{
    return text != nullptr ? text : "(null)";
}

TEST_F(BackupListTest, RootWithoutSubfoldersGivesNull)
{
    EXPECT_EQ(List(), nullptr);
    // The builder makes a folder for its backup, so the file is written under another root and
    // then moved. That leaves this root with a plain file and no subfolder.
    test::TempDir other;
    BackupBuilder plain(other.Path(), "x");
    plain.WriteRaw("Info.plist", "");
    std::filesystem::rename(plain.Folder() + "Info.plist", root.Path() + "file");
    EXPECT_EQ(List(), nullptr);
    // A folder that does not exist and an empty path give null, the same answer as a root without
    // backups.
    EXPECT_EQ(br::ListBackupsIn(root.Path() + "missing/"), nullptr);
    EXPECT_EQ(br::ListBackupsIn(""), nullptr);
}

TEST_F(BackupListTest, InfoPlistVariantsGiveFactsOrNulls)
{
    const long long date = 1700000000; // 2023-11-14 22:13:20 UTC
    DeviceFacts full{std::string("Ann’s iPhone"), date, std::string("C39XK1ABCD")};
    DeviceFacts noSerial{std::string("iPad"), date, std::nullopt};
    DeviceFacts noDate{std::string("Old"), std::nullopt, std::string("S1")};
    BackupBuilder(root.Path(), "a-xml").WriteInfoPlist(full, PlistFormat::Xml);
    BackupBuilder(root.Path(), "b-binary").WriteInfoPlist(full, PlistFormat::Binary);
    BackupBuilder(root.Path(), "c-no-serial").WriteInfoPlist(noSerial);
    BackupBuilder(root.Path(), "d-no-date").WriteInfoPlist(noDate, PlistFormat::Binary);
    BackupBuilder(root.Path(), "e-empty").WriteRaw("Info.plist", "");
    BackupBuilder(root.Path(), "f-absent");
    // The text begins with the header of a binary property list but has no valid content after it,
    // so the parse fails later than it would on plain garbage.
    BackupBuilder(root.Path(), "g-garbage").WriteRaw("Info.plist", "bplist00\xff\xff garbage");
    BackupBuilder(root.Path(), "h-not-dict").WriteRaw("Info.plist", "<plist><array/></plist>");
    BackupBuilder(root.Path(), "i-wrong-types")
        .WriteRaw("Info.plist", "<plist><dict><key>Device Name</key><integer>5</integer>"
                                "<key>Last Backup Date</key><string>x</string></dict></plist>");
    // A readable dictionary without a usable date gives the text of second 0, as d-no-date and
    // i-wrong-types show. When no dictionary can be read at all, the three facts are null, yet the
    // folder is still listed.
    struct Expect {
        const char *name, *device, *date, *serial;
    } expected[] = {
        {"a-xml", "Ann’s iPhone", "2023-11-14 22:13:20", "C39XK1ABCD"},
        {"b-binary", "Ann’s iPhone", "2023-11-14 22:13:20", "C39XK1ABCD"},
        {"c-no-serial", "iPad", "2023-11-14 22:13:20", "(null)"},
        {"d-no-date", "Old", "1970-01-01 00:00:00", "S1"},
        {"e-empty", "(null)", "(null)", "(null)"},
        {"f-absent", "(null)", "(null)", "(null)"},
        {"g-garbage", "(null)", "(null)", "(null)"},
        {"h-not-dict", "(null)", "(null)", "(null)"},
        {"i-wrong-types", "(null)", "1970-01-01 00:00:00", "(null)"},
    };
    BackupEntry *entry = List();
    // The table is in name order because the list is, so the two are walked in step. A missing or
    // additional entry shows up as a null too early or a non-null end.
    for (const Expect &e : expected) {
        ASSERT_NE(entry, nullptr) << e.name;
        EXPECT_EQ(std::string(entry->folderPath), root.Path() + e.name + "/");
        EXPECT_STREQ(Or(entry->deviceName), e.device) << e.name;
        EXPECT_STREQ(Or(entry->lastBackupDate), e.date) << e.name;
        EXPECT_STREQ(Or(entry->serialNumber), e.serial) << e.name;
        // None of these folders has a catalogue, and EntryCatalogue still returns one that can be
        // asked for its count.
        EXPECT_EQ(br::EntryCatalogue(*entry).Count(), 0u);
        entry = entry->next;
    }
    EXPECT_EQ(entry, nullptr);
}

TEST_F(BackupListTest, EntriesCarryTheirCatalogueInNameOrder)
{
    BackupBuilder second(root.Path(), "ffff 2 Zoë");
    second.AddFile("HomeDomain", "Library/Notes/notes.sqlite", "x");
    second.AddFile("MediaDomain", "Library/Notes/notes.sqlite", "yy");
    second.WriteCatalogue();
    BackupBuilder first(root.Path(), "0000");
    // Only the leading letters and one more byte: too short to hold a record, so the catalogue
    // comes out empty while the folder keeps its place in the list. It is created second but
    // listed first, by name.
    first.WriteRaw("Manifest.mbdb", "mbdb\x04");
    // A symbolic link to a folder counts as a backup of its own. Its entry keeps the path of the
    // link, not that of the target, and reads the same two records.
    std::filesystem::create_directory_symlink(second.Folder(), root.Path() + "linked");
    BackupEntry *entry = List();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(std::string(entry->folderPath), root.Path() + "0000/");
    EXPECT_EQ(br::EntryCatalogue(*entry).Count(), 0u);
    entry = entry->next;
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(std::string(entry->folderPath), root.Path() + "ffff 2 Zoë/");
    ASSERT_EQ(br::EntryCatalogue(*entry).Count(), 2u);
    EXPECT_EQ(br::EntryCatalogue(*entry).StoredFile("MediaDomain", "Library/Notes/notes.sqlite"),
              second.Folder() + test::StoredNameOf("HomeDomain", "Library/Notes/notes.sqlite"));
    entry = entry->next;
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(std::string(entry->folderPath), root.Path() + "linked/");
    EXPECT_EQ(br::EntryCatalogue(*entry).Count(), 2u);
    EXPECT_EQ(entry->next, nullptr);
}

// Listing leaves manifest null and reports only problems it can see early, such as the missing
// Files table. Damage among the rows comes to light when EntryCatalogue reads them, so
// catalogueProblem has to be looked at again after that call.
TEST_F(BackupListTest, CataloguesAreReadWhenABackupIsOpenedNotWhenListed)
{
    BackupBuilder plain(root.Path(), "a-plain", test::Layout::ManifestDb);
    plain.AddFile("HomeDomain", "Library/SMS/sms.db", "x");
    plain.WriteCatalogue();
    BackupBuilder(root.Path(), "b-no-table", test::Layout::ManifestDb)
        .WriteRaw("Manifest.db", test::DatabaseBytes("CREATE TABLE Other (a);"));
    BackupBuilder damaged(root.Path(), "c-damaged", test::Layout::ManifestDb);
    test::WriteRowDamagedManifestDb(damaged.Folder() + "Manifest.db", 2000);
    BackupBuilder(root.Path(), "d-empty").WriteRaw("Info.plist", "<plist><dict/></plist>");

    ASSERT_NE(List(), nullptr);
    const struct {
        const char *listed;  // the start of catalogueProblem while listed, or null
        const char *opened;  // and once the catalogue was read
        std::size_t records;
    } expected[] = {{nullptr, nullptr, 1},
                    {"Manifest.db cannot be read: no such table: Files", "Manifest.db cannot be read", 0},
                    {nullptr, "Manifest.db is damaged", 0},
                    {"no catalogue", "no catalogue", 0}};
    BackupEntry *entry = head;
    for (const auto &e : expected) {
        ASSERT_NE(entry, nullptr);
        const std::string name = entry->folderPath;
        EXPECT_EQ(entry->manifest, nullptr) << name;
        // rfind with position 0 can match only at the start, so this is a prefix test. A null
        // problem is compared as "(null)".
        EXPECT_EQ(std::string(Or(entry->catalogueProblem)).rfind(Or(e.listed), 0), 0u) << name;
        const br::Catalogue &catalogue = br::EntryCatalogue(*entry);
        // The second call must return the same object, which shows that the catalogue is kept with
        // the entry and not read again.
        EXPECT_EQ(&br::EntryCatalogue(*entry), &catalogue) << "read once: " << name;
        EXPECT_EQ(std::string(Or(entry->catalogueProblem)).rfind(Or(e.opened), 0), 0u) << name;
        // A 0 in the table means the count is not checked: how many records survive in a damaged
        // catalogue is left open.
        if (e.records > 0) {
            EXPECT_EQ(catalogue.Count(), e.records) << name;
        }
        entry = entry->next;
    }
}

TEST_F(BackupListTest, TwoListsAreIndependent)
{
    BackupBuilder backup(root.Path(), "one");
    backup.WriteInfoPlist(DeviceFacts{std::string("Phone"), 0, std::string("S")});
    backup.AddFile("HomeDomain", "a", "1");
    backup.WriteCatalogue();
    BackupEntry *other = br::ListBackupsIn(root.Path());
    ASSERT_NE(List(), nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(&br::EntryCatalogue(*head), &br::EntryCatalogue(*other));
    // The other list goes first, after both catalogues were read. Anything the two lists shared
    // would now be gone when head is used below.
    br::FreeBackupList(other);
    EXPECT_STREQ(head->deviceName, "Phone");
    EXPECT_EQ(br::EntryCatalogue(*head).Count(), 1u);
    br::FreeBackupList(nullptr);
}

TEST(BackupRoot, FollowsXdgConfigHomeThenHome)
{
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(br::BackupRoot(), "/cfg/Apple Computer/MobileSync/Backup/");
    // A trailing slash in the variable must not be doubled in the result.
    setenv("XDG_CONFIG_HOME", "/cfg/", 1);
    EXPECT_EQ(br::BackupRoot(), "/cfg/Apple Computer/MobileSync/Backup/");
    // An empty XDG_CONFIG_HOME counts as unset, so the path falls back to .config under HOME.
    setenv("XDG_CONFIG_HOME", "", 1);
    setenv("HOME", "/home/ann", 1);
    EXPECT_EQ(br::BackupRoot(), "/home/ann/.config/Apple Computer/MobileSync/Backup/");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    EXPECT_EQ(br::BackupRoot(), "");
    EXPECT_EQ(br::ListBackups(), nullptr);
}

} // namespace

namespace {

TEST_F(BackupListTest, ManifestAndStatusFactsOrTheirUnknowns)
{
    using test::ManifestFacts;
    // An absent optional leaves out the file, or for infoVersion just the key, as Info.plist is
    // written for each case. The version in Manifest.plist wins over the one in Info.plist, 14.3
    // over 14.2 in a-modern. isComplete has three states: 1 finished, 0 some other status, -1 when
    // no status can be read.
    struct Case {
        const char *name;
        std::optional<std::string> infoVersion;
        std::optional<std::string> manifest; // Manifest.plist bytes
        std::optional<std::string> status;   // Status.plist bytes
        const char *version;
        int encrypted, keyBag, complete;
    } cases[] = {
        {"a-modern", std::string("14.2"), test::ManifestPlistBytes({true, std::string("14.3"), true}),
         test::StatusPlistBytes("finished"), "14.3", 1, 1, 1},
        {"b-no-lockdown-version", std::string("9.3.6"), test::ManifestPlistBytes({false, std::nullopt, false}),
         test::StatusPlistBytes("uploading"), "9.3.6", 0, 0, 0},
        {"c-info-only", std::nullopt, std::nullopt, std::nullopt, "(null)", 0, 0, -1},
        {"d-garbage", std::string("12.0"), std::string("bplist00 broken"), std::string("<plist><array/></plist>"),
         "12.0", 0, 0, -1},
    };
    for (const Case &c : cases) {
        BackupBuilder backup(root.Path(), c.name);
        std::string info = "<plist><dict>";
        if (c.infoVersion)
            info += "<key>Product Version</key><string>" + *c.infoVersion + "</string>";
        backup.WriteRaw("Info.plist", info + "</dict></plist>");
        if (c.manifest)
            backup.WriteRaw("Manifest.plist", *c.manifest);
        if (c.status)
            backup.WriteRaw("Status.plist", *c.status);
    }
    BackupEntry *entry = List();
    for (const Case &c : cases) {
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(Or(entry->productVersion), c.version) << c.name;
        EXPECT_EQ(entry->isEncrypted, c.encrypted) << c.name;
        EXPECT_EQ(entry->hasKeyBag, c.keyBag) << c.name;
        EXPECT_EQ(entry->isComplete, c.complete) << c.name;
        entry = entry->next;
    }
}

// A folder that is itself a backup gives a list of one, and otherwise its subfolders are listed.
// Unlike ListBackupsIn, which lists even a folder with nothing in it, this call leaves out Photos.
TEST_F(BackupListTest, AFolderIsListedAsOneBackupOrAsARoot)
{
    BackupBuilder modern(root.Path(), "00008110-000A1C4A1E82801E", test::Layout::ManifestDb);
    modern.AddFile("HomeDomain", "Library/SMS/sms.db", "x");
    modern.WriteCatalogue();
    BackupBuilder(root.Path(), "plain").WriteInfoPlist(DeviceFacts{});
    BackupBuilder(root.Path(), "Photos"); // not a backup: left out of a picked folder

    head = br::ListBackupsInFolder(modern.Folder().c_str());
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(std::string(head->folderPath), modern.Folder());
    EXPECT_EQ(br::EntryCatalogue(*head).Count(), 1u);
    EXPECT_EQ(head->next, nullptr);
    // head is about to be overwritten, and TearDown frees only the last list.
    br::FreeBackupList(head);

    // TempDir paths end in a slash; a path picked without one must work as well.
    std::string noSlash = root.Path();
    noSlash.pop_back();
    head = br::ListBackupsInFolder(noSlash.c_str());
    ASSERT_NE(head, nullptr);
    ASSERT_NE(head->next, nullptr);
    EXPECT_EQ(head->next->next, nullptr);
    EXPECT_EQ(br::ListBackupsInFolder((root.Path() + "missing").c_str()), nullptr);
    EXPECT_EQ(br::ListBackupsInFolder(nullptr), nullptr);
}

} // namespace

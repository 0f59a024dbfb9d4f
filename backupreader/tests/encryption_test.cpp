/*
 * Writes an encrypted backup beside a plain one and checks that, once unlocked, it reads like the
 * plain one while the files on disk stay unchanged. The tests run once per catalogue layout, with
 * a key bag made to match. Each writes the pair into root, lists it and works on the fixture's
 * list, the locked entry first and the plain one next. The fixture points the runtime folder at a
 * directory of its own, where decrypted copies can be looked for.
 */
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

#include "catalogue/catalogue.h"
#include "support/plist_json.h"
#include "ib/backup_list.h"
#include "ib/unlock.h"
#include "support/backup_builder.h"
#include "support/locked_pair.h"
#include "support/manifest_db_writer.h"

namespace {

namespace fs = std::filesystem;

// Holds letters outside ASCII, so it is longer in bytes than in characters; its first word alone
// serves below as a wrong password.
const char kPassword[] = "hunter2 ünïcode";

// Maps each path under folder to its contents. Directories map to an empty text, so one that
// appears or vanishes changes the result too.
std::map<std::string, std::string> Snapshot(const std::string &folder)
{
    std::map<std::string, std::string> files;
    for (const auto &item : fs::recursive_directory_iterator(folder))
        files[item.path()] = item.is_regular_file() ? test::ReadFileBytes(item.path()) : "";
    return files;
}

// The tree ScanKind returns belongs to the caller, so it is freed here once its text is made.
std::string Scan(BackupEntry *entry, KindSelector kind)
{
    plist_t result = br::ScanKind(entry, kind);
    std::string json = PlistToJson(result);
    plist_free(result);
    return json;
}

class EncryptionTest : public testing::TestWithParam<test::Layout> {
protected:
    EncryptionTest()
    {
        setenv("TZ", "UTC", 1);
        setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    }
    ~EncryptionTest() override
    {
        // Members are destroyed after this body, so the runtime folder still exists while the
        // entries are freed. A test that frees the list itself must reset the pointer, or it would
        // be freed twice.
        br::FreeBackupList(list);
        unsetenv("XDG_RUNTIME_DIR");
    }
    test::TempDir root, runtime;
    BackupEntry *list = nullptr;
};

TEST_P(EncryptionTest, UnlockedBackupReadsLikeThePlainOne)
{
    const bool modern = GetParam() == test::Layout::ManifestDb;
    const test::EncryptedBag bag = test::MakeKeyBag(kPassword, modern);
    test::WriteLockedPair(root.Path(), GetParam(), bag);
    // Taken before the backup is first listed, so the comparison at the end covers listing,
    // unlocking, scanning and freeing.
    const auto before = Snapshot(root.Path());
    list = br::ListBackupsIn(root.Path());
    ASSERT_NE(list, nullptr);
    BackupEntry *locked = list, *plain = list->next;
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(locked->isLocked, 1);
    EXPECT_EQ(plain->isLocked, 0);
    EXPECT_EQ(Scan(locked, KIND_NOTES), "[]") << "locked: nothing, and no crash";

    // A failed attempt must leave the entry locked and still able to take the right password
    // further down.
    EXPECT_EQ(br::UnlockBackup(locked, "hunter2", nullptr, nullptr), UNLOCK_WRONG_PASSWORD);
    EXPECT_EQ(locked->isLocked, 1);
    int calls = 0;
    auto progress = [](double, void *context) {
        ++*static_cast<int *>(context);
        return 1;
    };
    ASSERT_EQ(br::UnlockBackup(locked, kPassword, progress, &calls), UNLOCK_OK);
    EXPECT_EQ(locked->isLocked, 0);
    EXPECT_EQ(locked->catalogueProblem, nullptr);
    EXPECT_EQ(br::EntryCatalogue(*locked).Count(), br::EntryCatalogue(*plain).Count());
    for (KindSelector kind : {KIND_NOTES, KIND_CONTACTS})
        EXPECT_EQ(Scan(locked, kind), Scan(plain, kind)) << kind;
    EXPECT_EQ(Scan(locked, KIND_MESSAGES), "[]");
    const auto &warnings = br::EntryCatalogue(*locked).Warnings();
    ASSERT_EQ(warnings.size(), 3u);
    // rfind with position 0 matches only at the start, so the decrypted size that ends the text is
    // left open.
    EXPECT_EQ(warnings[0].rfind("HomeDomain Library/Notes/notes.sqlite: recorded size 4096, decrypted ", 0), 0u);
    EXPECT_EQ(warnings[1].rfind("HomeDomain Library/AddressBook/AddressBook.sqlitedb: recorded size 1048576", 0), 0u);
    EXPECT_EQ(warnings[2], "cannot decrypt HomeDomain Library/SMS/sms.db");

    // A picture is decrypted only when something reads it, not by the scan;
    // one whose stored file is absent is not listed, as in the plain backup.
    EXPECT_NE(Scan(plain, KIND_CAMERA_ROLL).find("IMG_0001.JPG"), std::string::npos);
    EXPECT_EQ(Scan(plain, KIND_CAMERA_ROLL).find("IMG_0002.JPG"), std::string::npos);
    plist_t pictures = br::ScanKind(locked, KIND_CAMERA_ROLL);
    ASSERT_EQ(plist_array_get_size(pictures), 1u);
    char *path = nullptr;
    plist_get_string_val(plist_dict_get_item(plist_array_get_item(pictures, 0), "path"), &path);
    const std::string picture = path;
    std::free(path);
    plist_free(pictures);
    EXPECT_FALSE(fs::exists(picture));
    EXPECT_EQ(br::PrepareFile(locked, picture.c_str()), 1);
    EXPECT_EQ(test::ReadFileBytes(picture), "the picture's bytes");
    EXPECT_EQ(br::PrepareFile(locked, "/etc/passwd"), 0) << "only the paths it planned";

    EXPECT_FALSE(fs::is_empty(runtime.Path())) << "decrypted copies live in the private folder";
    for (const auto &item : fs::directory_iterator(runtime.Path()))
        EXPECT_EQ(fs::status(item.path()).permissions() & fs::perms::all, fs::perms::owner_all);
    br::FreeBackupList(list);
    list = nullptr;
    EXPECT_TRUE(fs::is_empty(runtime.Path())) << "and go with the entry";
    EXPECT_EQ(Snapshot(root.Path()), before);
}

TEST_P(EncryptionTest, DamagedKeyBagIsToldApartFromAWrongPassword)
{
    const test::EncryptedBag bag = test::MakeKeyBag(kPassword, GetParam() == test::Layout::ManifestDb);
    test::WriteLockedPair(root.Path(), GetParam(), bag);
    test::BackupBuilder locked(root.Path(), "locked", GetParam());
    // Only the first 30 bytes of the bag go into this Manifest.plist. The password used below is
    // the right one, so a wrong password cannot explain the refusal.
    test::ManifestFacts facts{true, std::string("15.1"), true, bag.bytes.substr(0, 30), ""};
    locked.WriteRaw("Manifest.plist", test::ManifestPlistBytes(facts));
    list = br::ListBackupsIn(root.Path());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(br::UnlockBackup(list, kPassword, nullptr, nullptr), UNLOCK_FAILED);
    ASSERT_NE(list->catalogueProblem, nullptr);
    EXPECT_STREQ(list->catalogueProblem, "damaged: the key bag in Manifest.plist cannot be read");
    EXPECT_EQ(br::UnlockBackup(list->next, kPassword, nullptr, nullptr), UNLOCK_OK) << "a plain backup is open";
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, EncryptionTest,
                         testing::Values(test::Layout::Mbdb, test::Layout::ManifestDb),
                         [](const testing::TestParamInfo<test::Layout> &info) {
                             // A gtest parameter name may hold only letters, digits and
                             // underscores, so the version's dot becomes an underscore.
                             return info.param == test::Layout::Mbdb ? "Ios9" : "Ios10_2";
                         });

} // namespace

// Scanning must leave a backup exactly as it was: no file changed, none added
// (no journal, -wal or -shm beside a database), also when the folder is read-only.
#include <filesystem>
#include <gcrypt.h>
#include <gtest/gtest.h>
#include <map>

#include "support/plist_json.h"
#include "ib/backup_list.h"
#include "support/backup_builder.h"
#include "support/sample_backup.h"

namespace {

namespace fs = std::filesystem;

// Every file name and its SHA-1, sorted by name.
std::map<std::string, std::string> Checksums(const std::string &folder)
{
    std::map<std::string, std::string> sums;
    for (const auto &item : fs::recursive_directory_iterator(folder)) {
        if (item.is_directory()) {
            sums[item.path().string()] = "folder";
            continue;
        }
        std::string bytes = test::ReadFileBytes(item.path().string());
        unsigned char digest[20];
        gcry_md_hash_buffer(GCRY_MD_SHA1, digest, bytes.data(), bytes.size());
        sums[item.path().string()] = std::string(reinterpret_cast<char *>(digest), 20);
    }
    return sums;
}

std::vector<std::string> ScanAll(const std::string &root)
{
    std::vector<std::string> results;
    BackupEntry *list = br::ListBackupsIn(root);
    for (BackupEntry *entry = list; entry != nullptr; entry = entry->next)
        for (KindSelector kind = 0; kind < 10; ++kind) {
            plist_t result = br::ScanKind(entry, kind);
            std::string json = PlistToJson(result);
            plist_free(result);
            // Bookmarks carry the time of the scan: compare without it.
            const std::string key = "\"lastVisitedDate\":\"";
            for (std::size_t at = json.find(key); kind == KIND_SAFARI && at != std::string::npos;
                 at = json.find(key, at + 1))
                json.erase(at + key.size(), 19);
            results.push_back(json);
        }
    br::FreeBackupList(list);
    return results;
}

void SetWritable(const std::string &root, bool writable)
{
    for (const auto &item : fs::recursive_directory_iterator(root))
        fs::permissions(item.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        writable ? fs::perm_options::add : fs::perm_options::remove);
}

TEST(NoWrite, ScanningTheSampleBackupsChangesNothing)
{
    setenv("TZ", "UTC", 1);
    test::TempDir root;
    test::WriteSampleBackups(root.Path());
    const auto before = Checksums(root.Path());
    const std::vector<std::string> writable = ScanAll(root.Path());
    EXPECT_EQ(Checksums(root.Path()), before);

    SetWritable(root.Path(), false);
    const std::vector<std::string> readOnly = ScanAll(root.Path());
    EXPECT_EQ(Checksums(root.Path()), before);
    SetWritable(root.Path(), true);

    EXPECT_EQ(readOnly, writable);
    // The modern backup is listed first, then the phone, the pad and the
    // encrypted phone (locked: its scans read nothing).
    ASSERT_EQ(writable.size(), 40u);
    for (std::size_t kind = 0; kind < 10; ++kind) {
        EXPECT_GT(writable[kind].size(), 10u) << "modern sample, category " << kind;
        EXPECT_GT(writable[10 + kind].size(), 10u) << "sample phone, category " << kind;
    }
    EXPECT_NE(writable[KIND_MESSAGES].find("Just landed in Paris!"), std::string::npos)
        << "the modern backup's newest messages live in its sms.db-wal";
}

} // namespace

// Uses the shared library as the program does: through its two exports only.
#include <cstdlib>
#include <gtest/gtest.h>

#include "backupreader.h"
#include "support/backup_builder.h"

// C linkage keeps the name unmangled, so the function can be defined in C.
extern "C" int CHeaderCountBackupsIn(const char *folder);

namespace {

TEST(Service, TableListsBackupsOfTheUserAndScansNothingUnknown)
{
    test::TempDir home;
    // Must be set before the service lists anything, because the user's backup root is looked for
    // beneath it.
    setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
    std::string root = home.Path() + "Apple Computer/MobileSync/Backup/";
    test::BackupBuilder backup(root, "3a4f0e");
    // The date 0 is a set value, 1 January 1970, and differs from leaving the date out.
    backup.WriteInfoPlist(test::DeviceFacts{std::string("Phone"), 0, std::string("SN")});

    RecoveryService *service = CreateDataRecoveryService();
    ASSERT_NE(service, nullptr);
    BackupEntry *list = service->ListBackups();
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->deviceName, "Phone");
    EXPECT_EQ(std::string(list->folderPath), root + "3a4f0e/");
    EXPECT_EQ(list->next, nullptr);
    // Selectors that name no kind, like a null backup, give a null result.
    for (KindSelector kind : {-1, 10, 11, 1000})
        EXPECT_EQ(service->ScanKind(list, kind), nullptr) << kind;
    EXPECT_EQ(service->ScanKind(nullptr, KIND_NOTES), nullptr);
    RecoveryService *second = CreateDataRecoveryService();
    EXPECT_NE(second, service);
    // Freeing one service must leave the other usable; the list goes back to the service that made
    // it before that service is freed.
    FreeiDeviceBackupService(second);
    service->FreeBackupList(list);
    FreeiDeviceBackupService(service);
}

TEST(Service, ListsAnyFolderFromC)
{
    test::TempDir root;
    test::BackupBuilder(root.Path(), "a").WriteInfoPlist(test::DeviceFacts{});
    test::BackupBuilder modern(root.Path(), "00008110-000A1C4A1E82801E", test::Layout::ManifestDb);
    modern.WriteCatalogue();
    // One backup has only an Info.plist and the other only a catalogue; both count.
    EXPECT_EQ(CHeaderCountBackupsIn(root.Path().c_str()), 2);
    // A path that is itself a backup folder counts as one backup.
    EXPECT_EQ(CHeaderCountBackupsIn(modern.Folder().c_str()), 1);
    EXPECT_EQ(CHeaderCountBackupsIn((root.Path() + "none").c_str()), 0);
    EXPECT_EQ(CHeaderCountBackupsIn(nullptr), 0);
}

} // namespace

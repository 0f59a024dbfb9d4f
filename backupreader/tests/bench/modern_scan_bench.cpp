/*
** Scans of a modern backup at scale: messages (500,000 in 5,000
** conversations) named through a 5,000-person address book whose numbers are
** written as people type them, each a fresh `backupreader-cli scan` process,
** against the same scan with exact texts only; and the camera roll of 50,000
** ZASSET rows and files.  Sizes can be scaled down by a divisor given as the
** first argument.  (scan_bench compares scans with their references.)
*/
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/large_backup.h"
#include "bench/process_run.h"
#include "bench/verdict.h"
#include "ib/backup_list.h"
#include "kind/photo/photo.h"
#include "kind/photo/schema_asset.h"
#include "support/backup_builder.h"
#include "support/device_schemas.h"

namespace {

std::string AssetsSql(int assets)
{
    const std::string a = std::to_string(assets);
    return std::string(test::kAssetSchema) +
           "BEGIN;"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<" + a + ") "
           "INSERT INTO ZASSET (Z_PK,ZDIRECTORY,ZFILENAME,ZTRASHEDSTATE) "
           "SELECT i,'DCIM/' || (100 + i / 1000) || 'APPLE','IMG_' || printf('%06d',i) || '.HEIC',0 FROM n;"
           "COMMIT;";
}

// How many times text occurs in the file at path.
std::size_t Count(const std::string &path, const std::string &text)
{
    const std::string bytes = test::ReadFileBytes(path);
    std::size_t count = 0;
    for (std::size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1))
        ++count;
    return count;
}

} // namespace

int main(int argc, char **argv)
{
    if (int launched = bench::LaunchIfAsked(argc, argv); launched >= 0)
        return launched;
    const int divisor = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const int messages = 500000 / divisor, chats = 5000 / divisor, persons = 5000 / divisor,
              assets = 50000 / divisor;
    test::TempDir root;
    test::BackupBuilder backup(root.Path(), "00008110-000A1C4A1E82801E", test::Layout::ManifestDb);
    backup.AddFile("HomeDomain", "Library/SMS/sms.db", test::DatabaseBytes(bench::MessagesSql(bench::Generation::Modern, messages, chats)));
    backup.AddFile("HomeDomain", "Library/AddressBook/AddressBook.sqlitedb",
                   test::DatabaseBytes(bench::AddressBookSql(persons, true)));
    backup.AddFile("CameraRollDomain", "Media/PhotoData/Photos.sqlite", test::DatabaseBytes(AssetsSql(assets)));
    // One call made in the US gives the backup its region: the book's "(555) 000-0001" is then "+15550000001".
    backup.AddFile("HomeDomain", "Library/CallHistoryDB/CallHistory.storedata",
                   test::DatabaseBytes(std::string(test::kCallRecordSchema) +
                                       "INSERT INTO ZCALLRECORD (Z_PK,ZADDRESS,ZISO_COUNTRY_CODE) VALUES (1,'1','us');"));
    for (int i = 1; i <= assets; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "Media/DCIM/%dAPPLE/IMG_%06d.HEIC", 100 + i / 1000, i);
        backup.AddFile("CameraRollDomain", path, "");
    }
    backup.WriteCatalogue();
    const std::string json = root.Path() + "messages.json";
    // Names by number against exact texts only (no region): each twice, in
    // turns, the faster of each counted, as the machine's load moves single runs.
    const std::string calls = backup.StoredPathOf("HomeDomain", "Library/CallHistoryDB/CallHistory.storedata");
    double byNumber = 1e9, exactOnly = 1e9;
    std::size_t namedByNumber = 0, namedExactly = 0;
    for (int round = 0; round < 2; ++round)
        for (const char *region : {"NULL", "'us'"}) {
            bench::RunChecked({"/usr/bin/sqlite3", calls, std::string("update ZCALLRECORD set ZISO_COUNTRY_CODE = ") + region});
            const double seconds = bench::RunChecked({BACKUPREADER_CLI, "scan", backup.Folder(), "messages"}, json).seconds;
            const bool exact = std::string(region) == "NULL";
            (exact ? exactOnly : byNumber) = std::min(exact ? exactOnly : byNumber, seconds);
            (exact ? namedExactly : namedByNumber) = Count(json, "\"another\":\"Person");
        }
    // The photo scan in this process, the catalogue already read: the time
    // to resolve the assets to their files and build the result.
    using Clock = std::chrono::steady_clock;
    BackupEntry *list = br::ListBackupsInFolder(backup.Folder().c_str());
    std::vector<br::GenericAsset *> found;
    const br::Catalogue &catalogue = br::EntryCatalogue(*list);
    Clock::time_point start = Clock::now();
    br::ReadAssets(catalogue, found);
    const double resolveSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (br::GenericAsset *asset : found)
        VEL_DELETE(asset);
    start = Clock::now();
    plist_t cameraRoll = br::ScanKind(list, KIND_CAMERA_ROLL);
    const double scanSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const std::uint32_t resolved = cameraRoll != nullptr ? plist_array_get_size(cameraRoll) : 0;
    plist_free(cameraRoll);
    br::FreeBackupList(list);

    std::printf("messages %d in %d conversations, %d persons\n", messages, chats, persons);
    std::printf("  names by number (libphonenumber) %zu conversations named in %.3f s; exact texts only: %zu named in"
                " %.3f s (numbers cost %+.0f%%, goal <= 20: %s)\n",
                namedByNumber, byNumber, namedExactly, exactOnly, (byNumber / exactOnly - 1) * 100,
                bench::Verdict(byNumber / exactOnly <= 1.2));
    std::printf("camera roll of %d assets\n", assets);
    std::printf("  resolved to their files         %zu in %.3f s  (goal < 0.5: %s)\n", found.size(), resolveSeconds,
                bench::Verdict(resolveSeconds < 0.5));
    std::printf("  whole camera-roll scan          %u in %.3f s  (with the result's property list)\n", resolved,
                scanSeconds);
    return 0;
}

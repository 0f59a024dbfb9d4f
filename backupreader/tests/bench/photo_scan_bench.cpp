/*
** Times the first photo scan (reading the photo database and finding every
** picture's stored file) with 25,000 and 50,000 assets and as many catalogue
** records, and prints how the time grows when both double.
*/
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/verdict.h"
#include "ib/backup_list.h"
#include "support/backup_builder.h"
#include "support/device_schemas.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string AssetName(int i)
{
    char name[64];
    std::snprintf(name, sizeof name, "%dAPPLE/IMG_%04d.JPG", 100 + i / 10000, i % 10000);
    return name;
}

// The best of three first scans over a fresh list, in seconds.
double TimeScan(int count)
{
    test::TempDir root;
    test::BackupBuilder backup(root.Path(), "bench");
    std::string sql = std::string(test::kPhotosSchema) + "BEGIN;";
    for (int i = 0; i < count; ++i) {
        std::string file = AssetName(i);
        std::string folder = i % 5 == 0 ? "PhotoStreamsData/42/" : "DCIM/";
        sql += "INSERT INTO ZGENERICASSET (Z_PK,ZDIRECTORY,ZFILENAME) VALUES (" + std::to_string(i + 1) +
               ",'" + folder + file.substr(0, file.find('/')) + "','" + file.substr(file.find('/') + 1) +
               "');";
        // A picture is listed when its file is stored.
        backup.AddFile("CameraRollDomain", "Media/" + folder + file, "");
    }
    backup.AddFile("CameraRollDomain", "Media/PhotoData/Photos.sqlite", test::DatabaseBytes(sql + "COMMIT;"));
    backup.WriteCatalogue();
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        BackupEntry *list = br::ListBackupsIn(root.Path());
        br::EntryCatalogue(*list);
        Clock::time_point start = Clock::now();
        plist_t result = br::ScanKind(list, KIND_CAMERA_ROLL);
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
        if (result == nullptr || plist_array_get_size(result) != static_cast<std::uint32_t>(count - count / 5)) {
            std::fprintf(stderr, "%u photos found of %d\n", result != nullptr ? plist_array_get_size(result) : 0,
                         count - count / 5);
            return -1;
        }
        plist_free(result);
        br::FreeBackupList(list);
    }
    return best;
}

} // namespace

int main()
{
    double small = TimeScan(25000);
    double large = TimeScan(50000);
    std::printf("photo scan, 25,000 assets and records  %.3f s\n", small);
    std::printf("photo scan, 50,000 assets and records  %.3f s\n", large);
    std::printf("growth when both double                %.2f x (goal <= 2.2: %s)\n", large / small,
                bench::Verdict(large / small <= 2.2));
    return 0;
}

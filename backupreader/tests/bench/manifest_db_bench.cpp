/*
** Times `backupreader-cli files` over a backup whose Manifest.db holds
** 200,000 rows (or the count given as the first argument), each run a fresh
** process, beside the sqlite3 shell reading the same columns into /dev/null,
** and prints both with their ratio.
*/
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/process_run.h"
#include "support/backup_builder.h"
#include "support/manifest_db_writer.h"

namespace {

test::CatalogueRecord BenchRecord(int i)
{
    test::CatalogueRecord record;
    char path[64];
    if (i % 3 == 0) {
        record.domain = std::string("CameraRollDomain");
        std::snprintf(path, sizeof path, "Media/DCIM/%dAPPLE/IMG_%04d.HEIC", 100 + i / 10000, i % 10000);
    } else {
        record.domain = std::string("AppDomain-com.example.app") + std::to_string(i % 50);
        std::snprintf(path, sizeof path, "Library/Caches/item-%07d.dat", i);
    }
    record.path = std::string(path);
    record.size = 1000 + i;
    record.modifiedTime = 1600000000 + i;
    record.createdTime = 1600000000;
    record.inode = 100000 + i;
    return record;
}

bench::ProcessRun Best(const std::vector<std::string> &argv)
{
    bench::ProcessRun best;
    best.seconds = 1e9;
    for (int round = 0; round < 3; ++round) {
        bench::ProcessRun run = bench::RunProcess(argv);
        if (run.status != 0) {
            std::fprintf(stderr, "%s failed\n", argv[0].c_str());
            std::exit(1);
        }
        if (run.seconds < best.seconds)
            best = run;
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    if (int launched = bench::LaunchIfAsked(argc, argv); launched >= 0)
        return launched;
    const int count = argc > 1 ? std::atoi(argv[1]) : 200000;
    test::TempDir root;
    test::BackupBuilder backup(root.Path(), "00008110-000A1C4A1E82801E", test::Layout::ManifestDb);
    std::vector<test::ManifestRow> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.push_back(test::RowOf(BenchRecord(i)));
    test::WriteManifestDb(backup.Folder() + "Manifest.db", rows);
    rows.clear();

    const std::string db = backup.Folder() + "Manifest.db";
    const bench::ProcessRun shell =
        Best({"/usr/bin/sqlite3", db, "select fileID,domain,relativePath,file from Files"});
    const bench::ProcessRun files = Best({BACKUPREADER_CLI, "files", backup.Folder()});
    std::printf("rows                          %d\n", count);
    std::printf("sqlite3 shell (best of 3)     %.3f s\n", shell.seconds);
    std::printf("files (best of 3 processes)   %.3f s  (%.2f x the shell, target <= 2)\n", files.seconds,
                files.seconds / shell.seconds);
    std::printf("files peak memory per row     %.0f bytes\n", files.peakKiB * 1024.0 / count);
    return 0;
}

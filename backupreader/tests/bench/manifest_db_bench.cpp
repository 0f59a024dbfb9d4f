/*
** Times `backupreader-cli files` over a backup whose Manifest.db holds
** 200,000 rows as phones write them (or the count given as the first
** argument), each run a fresh process, beside the sqlite3 shell running the
** catalogue's query into /dev/null; the medians of five interleaved rounds,
** their ratio and its goal.
*/
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/large_backup.h"
#include "bench/process_run.h"
#include "bench/verdict.h"
#include "support/backup_builder.h"

int main(int argc, char **argv)
{
    if (int launched = bench::LaunchIfAsked(argc, argv); launched >= 0)
        return launched;
    const int count = argc > 1 ? std::atoi(argv[1]) : 200000;
    test::TempDir root;
    test::BackupBuilder backup(root.Path(), "00008110-000A1C4A1E82801E", test::Layout::ManifestDb);
    const std::string db = backup.Folder() + "Manifest.db";
    bench::WriteManifestDb(db, count);

    std::vector<bench::ProcessRun> shells, lists;
    for (int round = 0; round < 5; ++round) {
        shells.push_back(bench::RunChecked({"/usr/bin/sqlite3", "-readonly", db,
                                            "select fileID,domain,relativePath,flags,file from Files order by rowid"}));
        lists.push_back(bench::RunChecked({BACKUPREADER_CLI, "files", backup.Folder()}, root.Path() + "files.txt"));
    }
    // Every row written is listed, a line each.
    const std::string listed = test::ReadFileBytes(root.Path() + "files.txt");
    const long lines = static_cast<long>(std::count(listed.begin(), listed.end(), '\n'));
    const bench::ProcessRun shell = bench::Median(shells), files = bench::Median(lists);
    const double ratio = files.seconds / shell.seconds;
    std::printf("rows                          %d\n", count);
    std::printf("sqlite3 shell                 %.3f s\n", shell.seconds);
    std::printf("files                         %.3f s  (%.2f x the shell, goal <= 1.5: %s)\n", files.seconds, ratio,
                bench::Verdict(ratio <= 1.5));
    std::printf("files' own memory per row     %.0f bytes\n", files.privateKiB * 1024.0 / count);
    std::printf("rows listed                   %ld of %d (%s)\n", lines, count, bench::Verdict(lines == count));
    return lines == count ? 0 : 1;
}

/*
** Listing a backup root as phones leave it: a 1,000,000-record Manifest.db,
** a 200,000-record Manifest.db, a 200,000-record Manifest.mbdb and a small
** backup (a divisor as the first argument scales the records down), each
** run a fresh process.  Prints the time until a program has the list
** (ListBackupsIn), `backupreader-cli list` with its record counts against
** their floor (cat reading each Manifest.mbdb once, and the sqlite3 shell's
** count(*) of each Manifest.db), and `files` of the small backup beside the
** large ones against the same in a root of its own; each with its goal.
*/
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "bench/large_backup.h"
#include "bench/process_run.h"
#include "bench/verdict.h"
#include "ib/backup_list.h"
#include "support/backup_builder.h"

namespace {

using Clock = std::chrono::steady_clock;

const int kRounds = 3;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// As a fresh process: lists root as the program does at its start.
int ListAlone(const std::string &root)
{
    const Clock::time_point start = Clock::now();
    BackupEntry *list = br::ListBackupsIn(root);
    std::printf("%.6f\n", Seconds(start));
    br::FreeBackupList(list);
    return 0;
}

// The first line another run of this program prints.
std::string RunSelf(const std::string &arguments)
{
    std::FILE *pipe = popen(("'/proc/" + std::to_string(getpid()) + "/exe' " + arguments).c_str(), "r");
    char line[64] = {};
    if (pipe == nullptr || std::fgets(line, sizeof line, pipe) == nullptr)
        std::exit(1);
    pclose(pipe);
    return line;
}

struct Root {
    std::string path, small;
    std::vector<std::string> mbdbs, manifestDbs;
};

Root WriteRoot(const std::string &path, int divisor)
{
    Root root{path, "", {}, {}};
    const struct {
        const char *name;
        int records;
        bool mbdb;
    } backups[] = {{"00008110-000A1C4A1E82801E", 1000000, false},
                   {"00008030-001A2B3C4D5E6F7A", 200000, false},
                   {"d5b2c8a1e7f04c3b9a6d2e1f0c8b7a6954321fed", 200000, true},
                   {"00008101-000E4D2A3C1B401E", 2000, false}};
    for (const auto &backup : backups) {
        test::BackupBuilder builder(path, backup.name, backup.mbdb ? test::Layout::Mbdb : test::Layout::ManifestDb);
        const std::string catalogue = builder.Folder() + (backup.mbdb ? "Manifest.mbdb" : "Manifest.db");
        if (backup.mbdb) {
            bench::WriteMbdb(catalogue, backup.records / divisor);
            root.mbdbs.push_back(catalogue);
        } else {
            bench::WriteManifestDb(catalogue, backup.records / divisor);
            root.manifestDbs.push_back(catalogue);
        }
        root.small = backup.name;
    }
    return root;
}

// The floor of `list`: each catalogue read once or counted by the shell.
double ListFloor(const Root &root)
{
    double seconds = 0;
    for (const std::string &mbdb : root.mbdbs)
        seconds += bench::RunChecked({"/bin/cat", mbdb}).seconds;
    for (const std::string &db : root.manifestDbs)
        seconds += bench::RunChecked({"/usr/bin/sqlite3", "-readonly", db, "select count(*) from Files"}).seconds;
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    if (int launched = bench::LaunchIfAsked(argc, argv); launched >= 0)
        return launched;
    if (argc == 3 && std::string(argv[1]) == "--list")
        return ListAlone(argv[2]);
    const int divisor = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    test::TempDir rootDir, aloneDir;
    const Root root = WriteRoot(rootDir.Path(), divisor);
    {
        test::BackupBuilder alone(aloneDir.Path(), root.small, test::Layout::ManifestDb);
        bench::WriteManifestDb(alone.Folder() + "Manifest.db", 2000 / divisor);
    }
    std::vector<double> listed;
    std::vector<bench::ProcessRun> floors, lists, named, alone;
    for (int round = 0; round < kRounds; ++round) {
        listed.push_back(std::atof(RunSelf("--list '" + root.path + "'").c_str()));
        bench::ProcessRun floor;
        floor.seconds = ListFloor(root);
        floors.push_back(floor);
        lists.push_back(bench::RunChecked({BACKUPREADER_CLI, "list", "--root", root.path}, aloneDir.Path() + "list.txt"));
        named.push_back(bench::RunChecked({BACKUPREADER_CLI, "files", "--root", root.path, root.small}));
        alone.push_back(bench::RunChecked({BACKUPREADER_CLI, "files", "--root", aloneDir.Path(), root.small}));
    }
    std::sort(listed.begin(), listed.end());
    const double start = listed[listed.size() / 2];
    const bench::ProcessRun floor = bench::Median(floors), list = bench::Median(lists),
                            inRoot = bench::Median(named), single = bench::Median(alone);
    std::printf("a root of four backups: %d and %d records in Manifest.db, %d in Manifest.mbdb, %d in Manifest.db; "
                "each a fresh process, the median of %d rounds\n",
                1000000 / divisor, 200000 / divisor, 200000 / divisor, 2000 / divisor, kRounds);
    std::printf("  the list, as a program starts    %.3f s  (goal <= 0.2: %s)\n", start, bench::Verdict(start <= 0.2));
    std::printf("  list with record counts          %.3f s, %ld KiB own memory; floor %.3f s  (%.2f x, goal <= 1.2: "
                "%s)\n",
                list.seconds, list.privateKiB, floor.seconds, list.seconds / floor.seconds,
                bench::Verdict(list.seconds <= 1.2 * floor.seconds));
    // The counts are the records written, whatever the format.
    const std::string output = test::ReadFileBytes(aloneDir.Path() + "list.txt");
    long counted = 0;
    for (std::size_t line = 0; line < output.size(); line = output.find('\n', line) + 1) {
        std::size_t column = line;
        for (int tab = 0; tab < 4; ++tab)
            column = output.find('\t', column) + 1;
        counted += std::atol(output.c_str() + column);
    }
    const long written = 1000000 / divisor + 2 * (200000 / divisor) + 2000 / divisor;
    std::printf("  records counted                  %ld of %ld written (%s)\n", counted, written,
                bench::Verdict(counted == written));
    std::printf("  files of the small backup        %.3f s beside the large ones, %.3f s alone  (%.2f x, goal: "
                "the others not read: %s)\n",
                inRoot.seconds, single.seconds, inRoot.seconds / single.seconds,
                bench::Verdict(inRoot.seconds <= 1.2 * single.seconds));
    return 0;
}

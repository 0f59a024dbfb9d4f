/*
** Times `backupreader-cli list` over a backup whose Manifest.mbdb holds
** 200,000 records (or the count given as the first argument), each run a
** fresh process as a user starts it, and prints the figures: the floor
** (reading the file once and one SHA-1 per record, in a fresh process too),
** the first run and the best of three, their ratio to the floor, and the
** peak memory per record beyond that of listing an empty folder; and, in one
** process, the first ListBackups against a second one.
*/
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gcrypt.h>
#include <string>
#include <unistd.h>

#include "bench/process_run.h"
#include "ib/backup_list.h"
#include "support/backup_builder.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

test::CatalogueRecord BenchRecord(int i)
{
    test::CatalogueRecord record;
    char path[64];
    if (i % 3 == 0) {
        record.domain = std::string("CameraRollDomain");
        std::snprintf(path, sizeof path, "Media/DCIM/%dAPPLE/IMG_%04d.JPG", 100 + i / 10000, i % 10000);
    } else {
        record.domain = std::string("AppDomain-com.example.app") + std::to_string(i % 50);
        std::snprintf(path, sizeof path, "Library/Caches/item-%07d.dat", i);
    }
    record.path = std::string(path);
    std::string hash(20, '\0');
    for (int b = 0; b < 20; ++b)
        hash[b] = static_cast<char>((i * 31 + b * 7) & 0xFF);
    record.dataHash = hash;
    record.size = 1000 + i;
    record.modifiedTime = 1300000000 + i;
    if (i % 10 == 0)
        record.properties = {{"com.apple.assetsd.UUID", "0123456789ABCDEF"}};
    return record;
}

void WriteFixture(const std::string &root, int count)
{
    test::BackupBuilder backup(root, "bench");
    std::FILE *out = std::fopen((backup.Folder() + "Manifest.mbdb").c_str(), "wb");
    std::string signature = test::CatalogueSignature();
    std::fwrite(signature.data(), 1, signature.size(), out);
    for (int i = 0; i < count; ++i) {
        std::string bytes = test::EncodeRecord(BenchRecord(i));
        std::fwrite(bytes.data(), 1, bytes.size(), out);
    }
    std::fclose(out);
}

// Reading the whole file once and one SHA-1 per record: what no reader can beat.
double Floor(const std::string &file, int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        test::CatalogueRecord record = BenchRecord(i);
        names.push_back(*record.domain + "-" + *record.path);
    }
    gcry_check_version(nullptr);
    Clock::time_point start = Clock::now();
    std::string bytes = test::ReadFileBytes(file);
    unsigned char digest[20];
    for (const std::string &name : names)
        gcry_md_hash_buffer(GCRY_MD_SHA1, digest, name.data(), name.size());
    double seconds = Seconds(start);
    if (bytes.empty())
        std::abort();
    return seconds;
}

int MeasureFloor(const std::string &root, int count)
{
    std::printf("%.6f\n", Floor(root + "bench/Manifest.mbdb", count));
    return 0;
}

// In a fresh process: ListBackups of root, then again with the first list
// freed; the two times, as a program that lists at start and again later.
int MeasureTwice(const std::string &root)
{
    double seconds[2];
    for (double &taken : seconds) {
        const Clock::time_point start = Clock::now();
        BackupEntry *list = br::ListBackupsIn(root);
        taken = Seconds(start);
        br::FreeBackupList(list);
    }
    std::printf("%.6f %.6f\n", seconds[0], seconds[1]);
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

} // namespace

int main(int argc, char **argv)
{
    if (int launched = bench::LaunchIfAsked(argc, argv); launched >= 0)
        return launched;
    if (argc == 4 && std::string(argv[1]) == "--floor")
        return MeasureFloor(argv[2], std::atoi(argv[3]));
    if (argc == 3 && std::string(argv[1]) == "--twice")
        return MeasureTwice(argv[2]);
    int count = argc > 1 ? std::atoi(argv[1]) : 200000;
    test::TempDir root, empty;
    WriteFixture(root.Path(), count);

    double floor = 1e9;
    for (int round = 0; round < 3; ++round) {
        floor = std::min(floor, std::atof(RunSelf("--floor '" + root.Path() + "' " + std::to_string(count)).c_str()));
    }
    double firstCall = 0, warmCall = 0;
    if (std::sscanf(RunSelf("--twice '" + root.Path() + "'").c_str(), "%lf %lf", &firstCall, &warmCall) != 2)
        return 1;
    const bench::ProcessRun baseline = bench::RunProcess({BACKUPREADER_CLI, "list", "--root", empty.Path()});
    bench::ProcessRun first, best;
    best.seconds = 1e9;
    for (int round = 0; round < 3; ++round) {
        bench::ProcessRun run = bench::RunProcess({BACKUPREADER_CLI, "list", "--root", root.Path()});
        if (run.status != 0)
            return 1;
        if (round == 0)
            first = run;
        if (run.seconds < best.seconds)
            best = run;
    }
    std::printf("records                    %d\n", count);
    std::printf("floor (read + SHA-1)       %.3f s\n", floor);
    std::printf("list, first process        %.3f s  (%.2f x the floor, target <= 1.5)\n", first.seconds,
                first.seconds / floor);
    std::printf("list, best of 3 processes  %.3f s  (%.2f x the floor)\n", best.seconds, best.seconds / floor);
    std::printf("empty list process         %.3f s\n", baseline.seconds);
    std::printf("ListBackups in a process   first %.3f s, again %.3f s  (%.2f x, target <= 1.5)\n", firstCall,
                warmCall, firstCall / warmCall);
    std::printf("peak memory per record     %.0f bytes (target <= 400)\n",
                (first.peakKiB - baseline.peakKiB) * 1024.0 / count);
    return 0;
}

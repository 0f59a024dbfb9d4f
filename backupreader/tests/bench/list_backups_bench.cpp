/*
** Times ListBackups over a backup whose catalogue holds 200,000 records
** (or the count given as the first argument) and prints the figures: the
** floor (reading the file once and one SHA-1 per record), the listing time,
** their ratio, and the growth of peak memory per catalogue record.
**
** The listing is measured in a fresh process so that building the fixture
** does not count towards its peak memory.
*/
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gcrypt.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ib/backup_list.h"
#include "mbdb/mbdb.h"
#include "support/backup_builder.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

long PeakKiB()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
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

int Measure(const std::string &root, int count)
{
    long before = PeakKiB();
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        Clock::time_point start = Clock::now();
        BackupEntry *list = br::ListBackupsIn(root);
        double seconds = Seconds(start);
        if (list == nullptr || list->manifest->Count() != static_cast<size_t>(count))
            return 1;
        best = std::min(best, seconds);
        br::FreeBackupList(list);
    }
    double floor = Floor(root + "bench/Manifest.mbdb", count);
    std::printf("records                 %d\n", count);
    std::printf("floor (read + SHA-1)    %.3f s\n", floor);
    std::printf("ListBackups (best of 3) %.3f s\n", best);
    std::printf("ratio to floor          %.2f x (target <= 3)\n", best / floor);
    std::printf("peak memory per record  %.0f bytes (target <= 1024)\n",
                (PeakKiB() - before) * 1024.0 / count);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::string(argv[1]) == "--measure")
        return Measure(argv[2], std::atoi(argv[3]));
    int count = argc > 1 ? std::atoi(argv[1]) : 200000;
    test::TempDir root;
    WriteFixture(root.Path(), count);
    std::string countText = std::to_string(count);
    pid_t child = fork();
    if (child == 0) {
        execl("/proc/self/exe", argv[0], "--measure", root.Path().c_str(), countText.c_str(),
              static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

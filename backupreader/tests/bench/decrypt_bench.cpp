/*
** backupreader-cli decrypt of an encrypted backup of many files (2,000 by
** default, as a phone mixes them: videos, pictures and many small files of
** apps, some 200 MB in all), against the kernel
** copying the same encrypted backup (cp -r): the floor of writing as many
** bytes, without decrypting.  Three rounds each, the median kept, with the
** decryption's own memory.  Every decrypted file is compared with the bytes
** the benchmark encrypted, made again here.
*/
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/process_run.h"
#include "support/backup_builder.h"
#include "support/backup_encryptor.h"
#include "support/manifest_db_writer.h"

namespace {

const char kPassword[] = "bench password";

// Where a phone keeps such a file: pictures and videos in the camera roll,
// small files in 50 apps' folders of a few depths, some in the home domain.
std::string DomainOf(std::size_t index)
{
    if (index % 5 == 0)
        return "CameraRollDomain";
    return index % 7 == 0 ? "HomeDomain" : "AppDomain-com.example.app" + std::to_string(index % 50);
}

std::string PathOf(std::size_t index)
{
    char path[96];
    if (index % 5 == 0)
        std::snprintf(path, sizeof path, "Media/DCIM/%03zuAPPLE/IMG_%04zu.%s", 100 + index / 500, index,
                      index % 50 == 0 ? "MOV" : "HEIC");
    else
        std::snprintf(path, sizeof path, "Library/%s/%zu/item-%zu.db", index % 3 ? "Caches" : "Application Support",
                      index % 11, index);
    return path;
}

// A phone's mix of sizes: a video of 1-3 MB in 50 files, a picture of 100-500
// KB in 5, else 1-16 KB; distinct bytes for each, its own xorshift stream.
std::string Contents(std::size_t index)
{
    const std::size_t kib = index % 50 == 0 ? 1024 + index * 7919 % 2048
                            : index % 5 == 0 ? 100 + index * 7919 % 400
                                             : 1 + index * 7919 % 16;
    std::string bytes(kib << 10, '\0');
    std::uint64_t state = 0x9E3779B97F4A7C15ull * (index + 1);
    for (char &c : bytes) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    if (int launched = bench::LaunchIfAsked(argc, argv); launched >= 0)
        return launched;
    const std::size_t files = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 2000;
    test::TempDir root, outs, runtime;
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    setenv("BACKUPREADER_PASSWORD", kPassword, 1);
    const test::EncryptedBag bag = test::MakeKeyBag(kPassword, true);
    test::BackupBuilder phone(root.Path(), "phone", test::Layout::ManifestDb);
    phone.EncryptWith(bag);
    phone.WriteInfoPlist(test::DeviceFacts{std::string("Bench iPhone"), 1700000000, std::string("BENCH")});
    std::uintmax_t bytes = 0;
    for (std::size_t i = 0; i < files; ++i) {
        const std::string contents = Contents(i);
        bytes += contents.size();
        phone.AddFile(DomainOf(i), PathOf(i), contents);
    }
    phone.WriteCatalogue();
    phone.WriteRaw("Manifest.plist",
                   test::ManifestPlistBytes({true, std::string("17.4"), true, bag.bytes, phone.ManifestKey()}));

    std::vector<bench::ProcessRun> copies, decrypts;
    for (int round = 0; round < 3; ++round) {
        std::filesystem::remove_all(outs.Path() + "copy");
        std::filesystem::remove_all(outs.Path() + "plain");
        copies.push_back(bench::RunChecked({"/bin/cp", "-r", phone.Folder(), outs.Path() + "copy"}));
        decrypts.push_back(bench::RunChecked(
            {BACKUPREADER_CLI, "decrypt", "--root", root.Path(), "phone", outs.Path() + "plain"}));
    }
    const bench::ProcessRun copy = bench::Median(copies), decrypt = bench::Median(decrypts);

    std::size_t wrong = 0;
    for (std::size_t i = 0; i < files; ++i) {
        const std::string stored = phone.StoredPathOf(DomainOf(i), PathOf(i)).substr(phone.Folder().size());
        wrong += test::ReadFileBytes(outs.Path() + "plain/" + stored) != Contents(i);
    }
    const double megabytes = static_cast<double>(bytes) / (1 << 20);
    const double ratio = decrypt.seconds / copy.seconds;
    std::printf("decrypt: %zu files, %.0f MB, encrypted backup of iOS 17\n", files, megabytes);
    std::printf("  cp -r of the encrypted backup   %.3f s  (%.0f MB/s)\n", copy.seconds, megabytes / copy.seconds);
    // No goal was set: the copy never brings the bytes into a process, and
    // decrypting must read, decrypt and write each of them.
    std::printf("  backupreader-cli decrypt        %.3f s  (%.0f MB/s, %.2f x the copy; no goal set)\n",
                decrypt.seconds, megabytes / decrypt.seconds, ratio);
    std::printf("  its own memory                  %ld KiB (resident peak %ld KiB)\n", decrypt.privateKiB,
                decrypt.peakKiB);
    std::printf("  decrypted files unlike what was encrypted: %zu of %zu%s\n", wrong, files, wrong ? "  FAILED" : "");
    return wrong == 0 ? 0 : 1;
}

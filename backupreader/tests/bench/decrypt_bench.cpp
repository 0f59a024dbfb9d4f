/*
** backupreader-cli decrypt of an encrypted backup of many files (2,000 by
** default, 4 KB to 200 KB each, some 200 MB in all), against the kernel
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

std::string PathOf(std::size_t index)
{
    char path[64];
    std::snprintf(path, sizeof path, "Media/DCIM/%03zuAPPLE/IMG_%04zu.JPG", 100 + index / 500, index);
    return path;
}

// Distinct bytes for each file: its own xorshift stream, 4 KB to 200 KB.
std::string Contents(std::size_t index)
{
    std::string bytes((4 + index * 7919 % 197) << 10, '\0');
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
        phone.AddFile("CameraRollDomain", PathOf(i), contents);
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
        const std::string stored = phone.StoredPathOf("CameraRollDomain", PathOf(i)).substr(phone.Folder().size());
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

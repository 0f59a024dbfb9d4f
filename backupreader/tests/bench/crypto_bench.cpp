/*
** The two costs of an encrypted backup, each beside libgcrypt doing the same
** work its own way in the same run: unlocking (10,000,000 rounds of
** PBKDF2-HMAC-SHA256, against gcry_kdf_derive) and decrypting a 200 MB
** stored file (against one gcry_cipher_decrypt loop over the same bytes in
** memory, and against the kernel copying the file), with the peak memory
** decrypting adds: the decryption runs again
** as a fresh process of this program (the kernel counts a process's peak
** from its start), beside one that decrypts an empty file.
*/
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gcrypt.h>
#include <string>
#include <vector>

#include "bench/process_run.h"
#include "bench/verdict.h"
#include "crypto/decrypt_file.h"
#include "crypto/pbkdf2.h"
#include "support/backup_builder.h"
#include "support/backup_encryptor.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

const char kDecrypt[] = "--decrypt";

// The benchmark's file key; each process makes it, so that it is never handed over.
br::Key FileKey()
{
    const test::TestKey key = test::KeyOf(1);
    br::Key made;
    std::copy(key.begin(), key.end(), made.begin());
    return made;
}

// As a fresh process: decrypts argv[2] to argv[3].
int DecryptAlone(char **argv)
{
    return br::DecryptFile(argv[2], argv[3], FileKey()).has_value() ? 0 : 1;
}

// The peak memory of decrypting stored in a fresh process.
long DecryptedPeakKiB(const std::string &stored, const std::string &plain)
{
    return bench::RunChecked({"/proc/self/exe", kDecrypt, stored, plain}).peakKiB;
}

} // namespace

int main(int argc, char **argv)
{
    if (int launched = bench::LaunchIfAsked(argc, argv); launched >= 0)
        return launched;
    if (argc == 4 && std::string(argv[1]) == kDecrypt)
        return DecryptAlone(argv);
    const unsigned long rounds = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10000000;
    const std::size_t megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 200;
    gcry_check_version(nullptr);
    unsigned char ours[32], theirs[32];
    Clock::time_point start = Clock::now();
    gcry_kdf_derive("password", 8, GCRY_KDF_PBKDF2, GCRY_MD_SHA256, "salt", 4, rounds, sizeof theirs, theirs);
    const double reference = Seconds(start);
    start = Clock::now();
    br::Pbkdf2(GCRY_MD_SHA256, "password", "salt", rounds, ours, sizeof ours, [](double) { return true; });
    const double derived = Seconds(start);

    // The file is made in pieces and encrypted in place as one CBC stream.
    test::TempDir dir;
    const br::Key key = FileKey();
    std::vector<unsigned char> bytes(megabytes << 20);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    bytes.resize(bytes.size() + 16, 16); // a whole block of padding
    const unsigned char iv[16] = {};
    gcry_cipher_hd_t cipher = nullptr;
    gcry_cipher_open(&cipher, GCRY_CIPHER_AES256, GCRY_CIPHER_MODE_CBC, 0);
    gcry_cipher_setkey(cipher, key.data(), key.size());
    gcry_cipher_setiv(cipher, iv, sizeof iv);
    gcry_cipher_encrypt(cipher, bytes.data(), bytes.size(), nullptr, 0);
    std::ofstream(dir.Path() + "stored", std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    gcry_cipher_setiv(cipher, iv, sizeof iv);
    start = Clock::now();
    gcry_cipher_decrypt(cipher, bytes.data(), bytes.size(), nullptr, 0);
    const double plain = Seconds(start);
    gcry_cipher_close(cipher);
    std::vector<unsigned char>().swap(bytes);

    start = Clock::now();
    bool ok = br::DecryptFile(dir.Path() + "stored", dir.Path() + "plain", key).has_value();
    const double decrypted = Seconds(start);
    // The plain file must be the bytes that were encrypted, made again here.
    const std::string plainBytes = test::ReadFileBytes(dir.Path() + "plain");
    ok = ok && plainBytes.size() == megabytes << 20;
    for (std::size_t i = 0; ok && i < plainBytes.size(); ++i)
        ok = plainBytes[i] == static_cast<char>(static_cast<unsigned char>(i * 7));
    // What writing the file costs without decrypting: the same bytes copied by the kernel.
    start = Clock::now();
    std::filesystem::copy_file(dir.Path() + "stored", dir.Path() + "copied");
    const double copied = Seconds(start);
    gcry_cipher_open(&cipher, GCRY_CIPHER_AES256, GCRY_CIPHER_MODE_CBC, 0);
    gcry_cipher_setkey(cipher, key.data(), key.size());
    gcry_cipher_setiv(cipher, iv, sizeof iv);
    std::vector<unsigned char> padding(16, 16);
    gcry_cipher_encrypt(cipher, padding.data(), padding.size(), nullptr, 0);
    gcry_cipher_close(cipher);
    std::ofstream(dir.Path() + "empty", std::ios::binary)
        .write(reinterpret_cast<const char *>(padding.data()), static_cast<std::streamsize>(padding.size()));
    const long grown = DecryptedPeakKiB(dir.Path() + "stored", dir.Path() + "plain-again") -
                       DecryptedPeakKiB(dir.Path() + "empty", dir.Path() + "plain-empty");

    std::printf("PBKDF2-HMAC-SHA256, %lu rounds\n", rounds);
    std::printf("  gcry_kdf_derive                 %.2f s\n", reference);
    std::printf("  ours, stepwise with progress    %.2f s  (%.3f x, goal <= 1.1: %s)\n", derived, derived / reference,
                bench::Verdict(derived / reference <= 1.1));
    std::printf("decrypting %zu MB\n", megabytes);
    std::printf("  gcry_cipher_decrypt in memory   %.3f s  (%.0f MB/s)\n", plain, megabytes / plain);
    std::printf("  the file copied, no decrypting  %.3f s  (%.0f MB/s, %.0f%% of the in-memory loop)\n", copied,
                megabytes / copied, 100 * plain / copied);
    std::printf("  DecryptFile, file to file       %.3f s  (%.0f MB/s, %.0f%% of the in-memory loop, goal >= 60%%: %s; "
                "%.2f x the copy)%s\n",
                decrypted, megabytes / decrypted, 100 * plain / decrypted, bench::Verdict(plain / decrypted >= 0.6),
                decrypted / copied, ok ? "" : "  FAILED");
    std::printf("  peak memory it adds             %ld KiB  (a fresh process against one decrypting an empty file)\n",
                grown);
    return ok ? 0 : 1;
}

/*
 * Derives a key with PBKDF2 on one libgcrypt HMAC handle that is keyed once and reset for each
 * message. Each output block starts from the salt and a block number, then folds the remaining
 * iterations into t by XOR, while u carries the previous result. The progress callback runs
 * between iterations and can end the work, in which case blocks already finished stay in out.
 */
#include "crypto/pbkdf2.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <gcrypt.h>
#include <memory>
#include <vector>

namespace br {
namespace {

const unsigned long kReportEvery = 100000;

struct HmacCloser {
    void operator()(gcry_md_hd_t handle) const { gcry_md_close(handle); }
};
using Hmac = std::unique_ptr<std::remove_pointer_t<gcry_md_hd_t>, HmacCloser>;

} // namespace

bool Pbkdf2(int algorithm, std::string_view password, std::string_view salt, unsigned long iterations,
            unsigned char *out, std::size_t length, const Progress &progress)
{
    // libgcrypt wants this call before its other functions; the static makes it run once, even
    // with several threads.
    static const char *ready = gcry_check_version(nullptr);
    (void)ready;
    const std::size_t digest = gcry_md_get_algo_dlen(algorithm);
    gcry_md_hd_t opened = nullptr;
    if (digest == 0 || iterations == 0 ||
        gcry_md_open(&opened, algorithm, GCRY_MD_FLAG_HMAC) != 0)
        return false;
    Hmac hmac(opened);
    if (gcry_md_setkey(opened, password.data(), password.size()) != 0)
        return false;
    // Rounds up: 32 bytes from a 20-byte digest need (32 + 19) / 20 = 2 blocks.
    const std::size_t blocks = (length + digest - 1) / digest;
    const double total = static_cast<double>(iterations) * static_cast<double>(blocks);
    std::vector<unsigned char> u(digest), t(digest);
    for (std::size_t block = 1; block <= blocks; ++block) {
        // The block number goes in big-endian and counts from 1, as PBKDF2 defines it.
        const unsigned char index[4] = {static_cast<unsigned char>(block >> 24), static_cast<unsigned char>(block >> 16),
                                        static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block)};
        // A reset drops the message but keeps the HMAC key, so the password is not processed
        // again.
        gcry_md_reset(opened);
        gcry_md_write(opened, salt.data(), salt.size());
        gcry_md_write(opened, index, sizeof index);
        std::memcpy(u.data(), gcry_md_read(opened, algorithm), digest);
        t = u;
        // Starts at 1 because the salted round above was the first iteration.
        for (unsigned long i = 1; i < iterations; ++i) {
            gcry_md_reset(opened);
            gcry_md_write(opened, u.data(), digest);
            std::memcpy(u.data(), gcry_md_read(opened, algorithm), digest);
            for (std::size_t b = 0; b < digest; ++b)
                t[b] ^= u[b];
            // With 10,000,000 iterations and one block, the first report comes at i = 100,000 and
            // says 0.01.
            if (i % kReportEvery == 0 && progress &&
                !progress(((block - 1) * static_cast<double>(iterations) + i) / total)) {
                std::memset(u.data(), 0, digest);
                std::memset(t.data(), 0, digest);
                return false;
            }
        }
        // The last block may be cut: for 32 bytes from 20-byte digests it gives 12.
        const std::size_t take = std::min(digest, length - (block - 1) * digest);
        std::memcpy(out + (block - 1) * digest, t.data(), take);
    }
    std::memset(u.data(), 0, digest);
    std::memset(t.data(), 0, digest);
    return true;
}

} // namespace br

/*
** The backup key bag (Manifest.plist's BackupKeyBag): a flat run of items,
** each a 4-byte ASCII tag, a 4-byte big-endian length and the value.  The
** header comes first; every later UUID starts a class entry whose CLAS, WRAP,
** KTYP and WPKY follow it.
*/
#ifndef KEY_BAG_H
#define KEY_BAG_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace br {

struct KeyBag {
    struct ClassKey {
        std::uint32_t protectionClass = 0; // CLAS, 1-11
        std::uint32_t wrap = 0;            // WRAP: bit 2 wrapped with the password key, bit 1 with the device's
        std::string wrapped;               // WPKY: RFC 3394 wrap of the 32-byte key (40 bytes)

        // A class also wrapped with the device's own key opens only on the
        // device; backed-up files never use one.
        bool OpensWithPassword() const { return (wrap & 2) != 0 && (wrap & 1) == 0; }
    };
    static constexpr std::size_t kWrappedKeyLength = 40;

    std::string salt;            // SALT: of the PBKDF2-HMAC-SHA1 round
    std::uint32_t iterations = 0; // ITER
    std::string doubleSalt;      // DPSL: of the PBKDF2-HMAC-SHA256 round (iOS 10.2 on)
    std::uint32_t doubleIterations = 0; // DPIC
    std::vector<ClassKey> classes;
};

// Devices count 10,000,000 rounds of SHA-256 and 1 or 10,000 of SHA-1; a
// larger count is no device's and would only cost hours of work.
constexpr std::uint32_t kMostKeyBagIterations = 100000000;

// Reads bytes into bag; false when an item runs past the end, the header
// lacks SALT or ITER, an iteration count passes kMostKeyBagIterations or a
// class wrapped with the password has no 40-byte WPKY: a damaged bag, told
// apart from a wrong password before any key is derived.
bool ParseKeyBag(std::string_view bytes, KeyBag &bag);

} // namespace br

#endif

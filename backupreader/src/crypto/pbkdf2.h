/*
** PBKDF2 (RFC 8018) with HMAC through libgcrypt, in steps: the backup
** password's SHA-256 round runs ten million iterations (about five seconds
** here), so the caller is told how far it got and may stop it.
** gcry_kdf_derive computes the same but in one call that cannot report.
*/
#ifndef PBKDF2_H
#define PBKDF2_H

#include <cstddef>
#include <functional>
#include <string_view>

namespace br {

// Called now and then with the share of iterations done (0 to 1); returning
// false stops the derivation.
using Progress = std::function<bool(double done)>;

// Derives length bytes of key into out with HMAC of algorithm (a GCRY_MD_
// code); false when stopped or when libgcrypt refuses.
bool Pbkdf2(int algorithm, std::string_view password, std::string_view salt, unsigned long iterations,
            unsigned char *out, std::size_t length, const Progress &progress);

} // namespace br

#endif

/*
** A stored file of an encrypted backup: AES-256-CBC over the whole file with
** a zero IV and PKCS#7 padding.  Decrypted in fixed-size chunks, so memory
** does not grow with the file; only the last block carries the padding.
*/
#ifndef DECRYPT_FILE_H
#define DECRYPT_FILE_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "crypto/backup_keys.h"

namespace br {

// What a stored file must be before any of it is decrypted and written.
struct DecryptCheck {
    std::optional<std::uint64_t> mostLength; // of the encrypted file
    std::string_view plainStart;             // the bytes its plain text begins with
};

// Writes the plain bytes of source to target (created with mode 0600, never
// replacing a file); the plain length, or nothing when source cannot be read,
// its length is no multiple of 16 or its padding is bad (target is then
// removed).  The padding of the last block, and check, are tried first:
// garbage is refused before it is written.
std::optional<std::uint64_t> DecryptFile(const std::string &source, const std::string &target, const Key &key,
                                         const DecryptCheck &check = DecryptCheck());

} // namespace br

#endif

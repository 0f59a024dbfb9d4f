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

#include "crypto/backup_keys.h"

namespace br {

// Writes the plain bytes of source to target (created with mode 0600, never
// replacing a file); the plain length, or nothing when source cannot be read,
// its length is no multiple of 16 or its padding is bad (target is then
// removed).
std::optional<std::uint64_t> DecryptFile(const std::string &source, const std::string &target, const Key &key);

} // namespace br

#endif

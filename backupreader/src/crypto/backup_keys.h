/*
** The keys of an encrypted backup: the backup password opens the key bag's
** class keys (PBKDF2-HMAC-SHA256 with DPSL/DPIC when the bag has them, then
** PBKDF2-HMAC-SHA1 with SALT/ITER, then an RFC 3394 unwrap of every class
** wrapped with the password), and a class key opens the key of each file and
** of Manifest.db.  The class keys stay in memory left out of core dumps,
** and are wiped when the object goes.
*/
#ifndef BACKUP_KEYS_H
#define BACKUP_KEYS_H

#include <array>
#include <cstdint>
#include <map>
#include <string_view>

#include "crypto/key_bag.h"
#include "crypto/pbkdf2.h"
#include "util/secret_page.h"

namespace br {

using Key = std::array<unsigned char, 32>;

class BackupKeys {
public:
    enum class Result { Unlocked, WrongPassword, Damaged, Stopped };

    BackupKeys() = default;
    ~BackupKeys();
    BackupKeys(const BackupKeys &) = delete;
    BackupKeys &operator=(const BackupKeys &) = delete;

    // Opens the class keys of bag with password.  A wrong password shows only
    // as the unwrap's failed integrity check on the first class key.
    Result Unlock(const KeyBag &bag, std::string_view password, const Progress &progress);

    // The 32-byte key wrapped in blob: a 4-byte little-endian protection class
    // and the 40-byte RFC 3394 wrap.  False when the class is not open or the
    // unwrap fails.
    bool UnwrapKey(std::string_view blob, Key &key) const;

private:
    // The slot of a class's key; null when there is no room for another.
    Key *SlotFor(std::uint32_t protectionClass);

    // The class keys live in a secret page, a slot each; the map says which.
    static constexpr std::size_t kSlots = 32;
    SecretPage page{kSlots * sizeof(Key)};
    std::map<std::uint32_t, Key *> classKeys;
};

// RFC 3394 unwrap of 40 bytes with a 32-byte key encryption key.
bool AesUnwrap(const unsigned char *kek, std::string_view wrapped, Key &key);

// Overwrites key; the compiler may not drop it.
void Wipe(Key &key);

} // namespace br

#endif

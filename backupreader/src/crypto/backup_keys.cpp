#include "crypto/backup_keys.h"

#include <cstring>
#include <gcrypt.h>

namespace br {
namespace {

const std::size_t kWrappedLength = 40;
const std::uint32_t kWrappedWithPassword = 2;
const std::uint32_t kWrappedWithDevice = 1;

void Wipe(Key &key)
{
    // volatile keeps the compiler from dropping a store to memory about to die.
    volatile unsigned char *bytes = key.data();
    for (std::size_t i = 0; i < key.size(); ++i)
        bytes[i] = 0;
}

} // namespace

bool AesUnwrap(const unsigned char *kek, std::string_view wrapped, Key &key)
{
    if (wrapped.size() != kWrappedLength)
        return false;
    gcry_cipher_hd_t cipher = nullptr;
    if (gcry_cipher_open(&cipher, GCRY_CIPHER_AES256, GCRY_CIPHER_MODE_AESWRAP, GCRY_CIPHER_SECURE) != 0)
        return false;
    const bool ok = gcry_cipher_setkey(cipher, kek, 32) == 0 &&
                    gcry_cipher_decrypt(cipher, key.data(), key.size(), wrapped.data(), wrapped.size()) == 0;
    gcry_cipher_close(cipher);
    if (!ok)
        Wipe(key);
    return ok;
}

BackupKeys::~BackupKeys()
{
    for (auto &entry : classKeys)
        Wipe(entry.second);
}

BackupKeys::Result BackupKeys::Unlock(const KeyBag &bag, std::string_view password, const Progress &progress)
{
    Key first{}, kek{};
    std::string_view secret = password;
    if (!bag.doubleSalt.empty() && bag.doubleIterations != 0) {
        // iOS 10.2 on: the SHA-256 round comes first and takes nearly all the time.
        auto share = [&progress](double done) { return !progress || progress(done * 0.99); };
        if (!Pbkdf2(GCRY_MD_SHA256, password, bag.doubleSalt, bag.doubleIterations, first.data(), first.size(), share))
            return Result::Stopped;
        secret = std::string_view(reinterpret_cast<const char *>(first.data()), first.size());
    }
    const bool derived = Pbkdf2(GCRY_MD_SHA1, secret, bag.salt, bag.iterations, kek.data(), kek.size(), nullptr);
    Wipe(first);
    if (!derived) {
        Wipe(kek);
        return Result::Damaged;
    }
    Result result = Result::Damaged; // a bag with no class to open
    for (const KeyBag::ClassKey &entry : bag.classes) {
        // A class also wrapped with the device's own key opens only on the
        // device; backed-up files never use one.
        if ((entry.wrap & kWrappedWithPassword) == 0 || (entry.wrap & kWrappedWithDevice) != 0)
            continue;
        Key key{};
        if (!AesUnwrap(kek.data(), entry.wrapped, key)) {
            if (classKeys.empty()) {
                result = Result::WrongPassword;
                break;
            }
            continue; // a later class that does not open: left closed
        }
        classKeys[entry.protectionClass] = key;
        Wipe(key);
        result = Result::Unlocked;
    }
    Wipe(kek);
    return result;
}

bool BackupKeys::UnwrapKey(std::string_view blob, Key &key) const
{
    if (blob.size() != 4 + kWrappedLength)
        return false;
    const std::uint32_t protectionClass = static_cast<unsigned char>(blob[0]) |
                                          static_cast<unsigned char>(blob[1]) << 8 |
                                          static_cast<unsigned char>(blob[2]) << 16 |
                                          static_cast<std::uint32_t>(static_cast<unsigned char>(blob[3])) << 24;
    auto found = classKeys.find(protectionClass);
    return found != classKeys.end() && AesUnwrap(found->second.data(), blob.substr(4), key);
}

} // namespace br

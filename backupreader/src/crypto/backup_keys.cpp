/*
 * Derives a key-encryption key from the password, opens with it the class keys that the bag
 * wrapped with the password, and uses those to open further keys. Unlock has to succeed first: it
 * fills the map in which UnwrapKey looks up a blob's class. Both go through AesUnwrap, whose
 * integrity check tells a right key from a wrong one. SlotFor places each class key in the secret
 * page, and the map holds pointers into that page.
 */
#include "crypto/backup_keys.h"

#include <cstring>
#include <gcrypt.h>

namespace br {
namespace {

const std::size_t kWrappedLength = KeyBag::kWrappedKeyLength;

} // namespace

void Wipe(Key &key)
{
    explicit_bzero(key.data(), key.size());
}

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
    // A failed unwrap leaves zeros in key, not part of a result.
    if (!ok)
        Wipe(key);
    return ok;
}

BackupKeys::~BackupKeys() = default; // the page wipes the keys

BackupKeys::Result BackupKeys::Unlock(const KeyBag &bag, std::string_view password, const Progress &progress)
{
    Key first{}, kek{};
    std::string_view secret = password;
    // Each round reports its share of the work, by its count, and may be stopped.
    const bool twoRounds = !bag.doubleSalt.empty() && bag.doubleIterations != 0;
    const double total = static_cast<double>(bag.iterations) + (twoRounds ? bag.doubleIterations : 0);
    // With 10,000,000 double iterations and 10,000 plain ones the first round covers about 0.999
    // of the progress, and the second goes on from there to 1.
    const double firstShare = twoRounds ? bag.doubleIterations / total : 0;
    bool stopped = false;
    // Keeps in stopped whether progress asked to end, which tells Stopped from Damaged when Pbkdf2
    // fails.
    auto report = [&](double done) { return !(stopped = progress && !progress(done)); };
    if (twoRounds) {
        // iOS 10.2 on: the SHA-256 round comes first and takes nearly all the time.
        auto share = [&](double done) { return report(done * firstShare); };
        if (!Pbkdf2(GCRY_MD_SHA256, password, bag.doubleSalt, bag.doubleIterations, first.data(), first.size(), share))
            return stopped ? Result::Stopped : Result::Damaged;
        secret = std::string_view(reinterpret_cast<const char *>(first.data()), first.size());
    }
    auto share = [&](double done) { return report(firstShare + done * (1 - firstShare)); };
    const bool derived = Pbkdf2(GCRY_MD_SHA1, secret, bag.salt, bag.iterations, kek.data(), kek.size(), share);
    // Not sooner: secret may still point into first during the second round.
    Wipe(first);
    if (!derived) {
        Wipe(kek);
        return stopped ? Result::Stopped : Result::Damaged;
    }
    Result result = Result::Damaged; // a bag with no class to open
    for (const KeyBag::ClassKey &entry : bag.classes) {
        if (!entry.OpensWithPassword())
            continue;
        if (entry.wrapped.size() != kWrappedLength) {
            result = Result::Damaged; // no password could open it
            break;
        }
        Key key{};
        if (!AesUnwrap(kek.data(), entry.wrapped, key)) {
            // While no class is open, a failed check means that the derived key, and so the
            // password, is wrong.
            if (classKeys.empty()) {
                result = Result::WrongPassword;
                break;
            }
            continue; // a later class that does not open: left closed
        }
        Key *slot = SlotFor(entry.protectionClass);
        if (slot != nullptr) {
            *slot = key;
            result = Result::Unlocked;
        }
        // The slot has its own copy, so the one on the stack goes.
        Wipe(key);
    }
    Wipe(kek);
    return result;
}

Key *BackupKeys::SlotFor(std::uint32_t protectionClass)
{
    // A class listed twice reuses its slot, and the later key replaces the earlier.
    auto found = classKeys.find(protectionClass);
    if (found != classKeys.end())
        return found->second;
    if (page.Data() == nullptr || classKeys.size() == kSlots)
        return nullptr;
    // Slots are never given back, so the number of classes is the index of the next free one.
    Key *slot = reinterpret_cast<Key *>(page.Data()) + classKeys.size();
    classKeys.emplace(protectionClass, slot);
    return slot;
}

bool BackupKeys::UnwrapKey(std::string_view blob, Key &key) const
{
    if (blob.size() != 4 + kWrappedLength)
        return false;
    // Bytes 03 00 00 00 give class 3.
    const std::uint32_t protectionClass = static_cast<unsigned char>(blob[0]) |
                                          static_cast<unsigned char>(blob[1]) << 8 |
                                          static_cast<unsigned char>(blob[2]) << 16 |
                                          static_cast<std::uint32_t>(static_cast<unsigned char>(blob[3])) << 24;
    auto found = classKeys.find(protectionClass);
    return found != classKeys.end() && AesUnwrap(found->second->data(), blob.substr(4), key);
}

} // namespace br

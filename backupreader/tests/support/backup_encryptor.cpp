/*
 * Makes the keys and ciphertext of an encrypted backup with libgcrypt. MakeKeyBag comes first: it
 * returns the class keys both in the clear and wrapped inside the bag's bytes. WrapWithClass then
 * wraps a file's key with one of those clear keys, and EncryptContents encrypts data with the
 * file's key itself. Salts, keys and the IV are fixed, so equal input gives equal bytes.
 */
#include "support/backup_encryptor.h"

#include <gcrypt.h>
#include <stdexcept>

namespace test {
namespace {

// Writes a four-character tag, the value's length as four big-endian bytes, then the value. ITER
// with Number(10) ends in 00 00 00 04 00 00 00 0A.
void Item(std::string &bag, const char *tag, const std::string &value)
{
    bag.append(tag, 4);
    for (int shift = 24; shift >= 0; shift -= 8)
        bag += static_cast<char>((value.size() >> shift) & 0xFF);
    bag += value;
}

std::string Number(unsigned value)
{
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
    return bytes;
}

std::string Wrap(const unsigned char *kek, const TestKey &key)
{
    gcry_cipher_hd_t cipher = nullptr;
    gcry_cipher_open(&cipher, GCRY_CIPHER_AES256, GCRY_CIPHER_MODE_AESWRAP, 0);
    gcry_cipher_setkey(cipher, kek, 32);
    // Key wrapping adds 8 bytes to the 32 of the key.
    std::string wrapped(40, '\0');
    const bool ok = gcry_cipher_encrypt(cipher, wrapped.data(), wrapped.size(), key.data(), key.size()) == 0;
    gcry_cipher_close(cipher);
    if (!ok)
        throw std::runtime_error("AES key wrap failed");
    return wrapped;
}

} // namespace

TestKey KeyOf(int seed)
{
    TestKey key;
    // Byte i is seed * 31 + i * 7 modulo 256, so seed 1 starts 31, 38, 45, and seeds 256 apart
    // give the same key.
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<unsigned char>(seed * 31 + i * 7);
    return key;
}

EncryptedBag MakeKeyBag(const std::string &password, bool modern, unsigned iterations)
{
    // Initialises libgcrypt, which has to happen before its other functions are used.
    gcry_check_version(nullptr);
    const std::string salt(20, 's'), doubleSalt(20, 'd');
    TestKey first{}, kek{};
    std::string secret = password;
    // The first derivation's 32 bytes replace the password as input of the second. With 10
    // iterations that is 100 rounds of SHA-256, then 10 of SHA-1.
    if (modern) {
        gcry_kdf_derive(password.data(), password.size(), GCRY_KDF_PBKDF2, GCRY_MD_SHA256, doubleSalt.data(),
                        doubleSalt.size(), iterations * 10, first.size(), first.data());
        secret.assign(reinterpret_cast<const char *>(first.data()), first.size());
    }
    gcry_kdf_derive(secret.data(), secret.size(), GCRY_KDF_PBKDF2, GCRY_MD_SHA1, salt.data(), salt.size(), iterations,
                    kek.size(), kek.data());
    EncryptedBag bag;
    Item(bag.bytes, "VERS", Number(modern ? 4 : 3));
    Item(bag.bytes, "TYPE", Number(1));
    Item(bag.bytes, "UUID", std::string(16, 'u'));
    Item(bag.bytes, "HMCK", std::string(40, '\0'));
    Item(bag.bytes, "WRAP", Number(0));
    Item(bag.bytes, "SALT", salt);
    Item(bag.bytes, "ITER", Number(iterations));
    if (modern) {
        Item(bag.bytes, "DPWT", Number(1));
        Item(bag.bytes, "DPIC", Number(iterations * 10));
        Item(bag.bytes, "DPSL", doubleSalt);
    }
    // Devices list the classes from the highest down.
    for (unsigned protectionClass = 5; protectionClass >= 1; --protectionClass) {
        const TestKey key = KeyOf(static_cast<int>(protectionClass));
        bag.classes[protectionClass] = key;
        Item(bag.bytes, "UUID", std::string(16, static_cast<char>('a' + protectionClass)));
        Item(bag.bytes, "CLAS", Number(protectionClass));
        // The number differs for class 5, but WPKY below is made the same way for each class.
        Item(bag.bytes, "WRAP", Number(protectionClass == 5 ? 3 : 2));
        Item(bag.bytes, "KTYP", Number(0));
        Item(bag.bytes, "WPKY", Wrap(kek.data(), key));
    }
    return bag;
}

std::string WrapWithClass(const EncryptedBag &bag, unsigned protectionClass, const TestKey &key)
{
    std::string blob;
    for (int shift = 0; shift < 32; shift += 8)
        blob += static_cast<char>((protectionClass >> shift) & 0xFF);
    // 4 bytes of class plus 40 of wrapped key; class 3 starts 03 00 00 00. A class the bag lacks
    // makes at() throw.
    return blob + Wrap(bag.classes.at(protectionClass).data(), key);
}

std::string EncryptContents(const std::string &plain, const TestKey &key)
{
    // Between 1 and 16, never 0: 5 bytes gain 11 bytes of value 11, and 16 bytes grow to 32.
    const std::size_t pad = 16 - plain.size() % 16;
    std::string bytes = plain + std::string(pad, static_cast<char>(pad));
    gcry_cipher_hd_t cipher = nullptr;
    gcry_cipher_open(&cipher, GCRY_CIPHER_AES256, GCRY_CIPHER_MODE_CBC, 0);
    const unsigned char iv[16] = {};
    gcry_cipher_setkey(cipher, key.data(), key.size());
    gcry_cipher_setiv(cipher, iv, sizeof iv);
    // A null input makes libgcrypt encrypt the buffer in place.
    gcry_cipher_encrypt(cipher, bytes.data(), bytes.size(), nullptr, 0);
    gcry_cipher_close(cipher);
    return bytes;
}

} // namespace test

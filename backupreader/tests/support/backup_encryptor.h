/*
** Encrypts fixtures as an encrypted backup holds them: a key bag whose class
** keys are wrapped with a password (small iteration counts, so that tests
** stay fast; the derivation is the same), file keys wrapped with class keys,
** and AES-256-CBC contents with a zero IV and PKCS#7 padding.
*/
#ifndef BACKUP_ENCRYPTOR_H
#define BACKUP_ENCRYPTOR_H

#include <array>
#include <map>
#include <string>

namespace test {

using TestKey = std::array<unsigned char, 32>;

struct EncryptedBag {
    std::string bytes;                   // the key bag
    std::map<unsigned, TestKey> classes; // class number -> key
};

// A key bag for password with classes 1-4 wrapped by the password and class 5
// also by the device; with modern set, the iOS 10.2 double derivation.
EncryptedBag MakeKeyBag(const std::string &password, bool modern, unsigned iterations = 10);

// The 44-byte blob of key: its class, little-endian, and its RFC 3394 wrap.
std::string WrapWithClass(const EncryptedBag &bag, unsigned protectionClass, const TestKey &key);

// AES-256-CBC of plain with a zero IV and PKCS#7 padding.
std::string EncryptContents(const std::string &plain, const TestKey &key);

// A key of 32 bytes made from seed.
TestKey KeyOf(int seed);

} // namespace test

#endif

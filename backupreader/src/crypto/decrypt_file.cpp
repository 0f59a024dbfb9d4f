#include "crypto/decrypt_file.h"

#include <fcntl.h>
#include <algorithm>
#include <gcrypt.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "util/regular_file.h"

namespace br {
namespace {

const std::size_t kBlock = 16;
const std::size_t kChunk = 1 << 20;

struct CipherCloser {
    void operator()(gcry_cipher_hd_t cipher) const { gcry_cipher_close(cipher); }
};
using Cipher = std::unique_ptr<std::remove_pointer_t<gcry_cipher_hd_t>, CipherCloser>;

bool WriteAll(int fd, const unsigned char *bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t put = write(fd, bytes, length);
        if (put <= 0)
            return false;
        bytes += put;
        length -= static_cast<std::size_t>(put);
    }
    return true;
}

// Reads up to chunk bytes, fewer only at the end of the file.
ssize_t ReadFull(int fd, unsigned char *bytes, std::size_t chunk)
{
    std::size_t got = 0;
    while (got < chunk) {
        const ssize_t n = read(fd, bytes + got, chunk - got);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// The plain length of the last block, or nothing when its padding is bad.
std::optional<std::size_t> Unpadded(const unsigned char *last)
{
    const unsigned char pad = last[kBlock - 1];
    if (pad == 0 || pad > kBlock)
        return std::nullopt;
    for (std::size_t i = kBlock - pad; i < kBlock; ++i)
        if (last[i] != pad)
            return std::nullopt;
    return kBlock - pad;
}

// A CBC cipher of key starting from iv; null when libgcrypt refuses.
Cipher OpenCipher(const Key &key, const unsigned char *iv)
{
    gcry_cipher_hd_t opened = nullptr;
    if (gcry_cipher_open(&opened, GCRY_CIPHER_AES256, GCRY_CIPHER_MODE_CBC, 0) != 0)
        return Cipher();
    Cipher cipher(opened);
    if (gcry_cipher_setkey(opened, key.data(), key.size()) != 0 || gcry_cipher_setiv(opened, iv, kBlock) != 0)
        return Cipher();
    return cipher;
}

// The plain block at offset, decrypted with the block before it (or the zero
// IV) as CBC does; false when it cannot be read.
bool PlainBlockAt(int in, off_t offset, const Key &key, unsigned char *plain)
{
    unsigned char blocks[2 * kBlock] = {};
    const off_t from = offset >= static_cast<off_t>(kBlock) ? offset - static_cast<off_t>(kBlock) : 0;
    const std::size_t want = static_cast<std::size_t>(offset - from) + kBlock;
    if (pread(in, blocks, want, from) != static_cast<ssize_t>(want))
        return false;
    const unsigned char zero[kBlock] = {};
    Cipher cipher = OpenCipher(key, offset > 0 ? blocks : zero);
    return cipher && gcry_cipher_decrypt(cipher.get(), plain, kBlock, blocks + want - kBlock, kBlock) == 0;
}

// The file's length fits, its last block is padded and its plain text starts
// as check says: read from both ends, before anything is written.
bool LooksDecryptable(int in, const Key &key, const DecryptCheck &check)
{
    struct stat status;
    if (fstat(in, &status) != 0 || status.st_size <= 0 || status.st_size % kBlock != 0 ||
        (check.mostLength && static_cast<std::uint64_t>(status.st_size) > *check.mostLength))
        return false;
    unsigned char plain[kBlock];
    if (!PlainBlockAt(in, status.st_size - static_cast<off_t>(kBlock), key, plain) || !Unpadded(plain))
        return false;
    if (check.plainStart.empty())
        return true;
    return check.plainStart.size() <= kBlock && PlainBlockAt(in, 0, key, plain) &&
           std::equal(check.plainStart.begin(), check.plainStart.end(), plain);
}

std::optional<std::uint64_t> Decrypt(int in, int out, const Key &key)
{
    const unsigned char iv[kBlock] = {};
    Cipher cipher = OpenCipher(key, iv);
    if (!cipher)
        return std::nullopt;
    gcry_cipher_hd_t opened = cipher.get();
    // No larger than the file, and not cleared: a backup holds thousands of
    // small files, and a fresh megabyte for each cost more than decrypting them.
    struct stat status;
    const std::size_t size = fstat(in, &status) == 0 && status.st_size > 0 && status.st_size < off_t(kChunk)
                                 ? static_cast<std::size_t>(status.st_size)
                                 : kChunk;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[size + kBlock]);
    unsigned char *const chunk = buffer.get();
    std::uint64_t written = 0;
    std::size_t held = 0; // the last decrypted block, kept until the file ends
    for (;;) {
        const ssize_t got = ReadFull(in, chunk + held, size);
        if (got < 0 || got % kBlock != 0)
            return std::nullopt;
        if (got == 0)
            break;
        gcry_cipher_decrypt(opened, chunk + held, static_cast<std::size_t>(got), nullptr, 0);
        const std::size_t ready = held + static_cast<std::size_t>(got) - kBlock;
        if (!WriteAll(out, chunk, ready))
            return std::nullopt;
        written += ready;
        std::copy(chunk + ready, chunk + ready + kBlock, chunk);
        held = kBlock;
    }
    const std::optional<std::size_t> tail = held == kBlock ? Unpadded(chunk) : std::nullopt;
    if (!tail || !WriteAll(out, chunk, *tail))
        return std::nullopt;
    return written + *tail;
}

} // namespace

std::optional<std::uint64_t> DecryptFile(const std::string &source, const std::string &target, const Key &key,
                                         const DecryptCheck &check)
{
    UniqueFd in = OpenRegularFile(source);
    if (!in || !LooksDecryptable(in.get(), key, check))
        return std::nullopt;
    std::optional<std::uint64_t> length;
    {
        UniqueFd out(open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!out)
            return std::nullopt;
        length = Decrypt(in.get(), out.get(), key);
    }
    if (!length)
        unlink(target.c_str());
    return length;
}

} // namespace br

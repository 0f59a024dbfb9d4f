/*
** veltool on a POSIX system: the file system takes UTF-8 paths as they are.
*/
#include "base/veltool.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Thin wrappers over stat, fopen and open that report failure as 0, null or -1, plus two helpers
// for byte order and UTF-8. A size of 0 can therefore mean an empty file, a failed stat or
// something that is not a regular file. VELfopenRegularFile builds on VELOpenRegularFile, so both
// refuse the same paths.
uint64_t VELGetFileSize(const char *path)
{
    struct stat status;
    if (path == nullptr || stat(path, &status) != 0 || !S_ISREG(status.st_mode))
        return 0;
    return static_cast<uint64_t>(status.st_size);
}

FILE *VELfopen(const char *path, const char *mode)
{
    if (path == nullptr || mode == nullptr)
        return nullptr;
    return std::fopen(path, mode);
}

int VELOpenRegularFile(const char *path)
{
    if (path == nullptr)
        return -1;
    // O_NONBLOCK keeps open from waiting on a FIFO without a writer, so fstat gets to reject it;
    // O_NOFOLLOW fails if the last path component is a symlink.
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat status;
    if (fd >= 0 && (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        close(fd);
        return -1;
    }
    return fd;
}

FILE *VELfopenRegularFile(const char *path)
{
    const int fd = VELOpenRegularFile(path);
    FILE *file = fd >= 0 ? fdopen(fd, "rb") : nullptr;
    // On success the stream owns fd and fclose closes it; after a failed fdopen it is still open
    // here.
    if (fd >= 0 && file == nullptr)
        close(fd);
    return file;
}

int VELIsLittleEndian(void)
{
    const uint16_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

void VELOneUnicode2UTF8(const void *unit, int length, char *out)
{
    if (unit == nullptr || out == nullptr || length != 2)
        return;
    uint16_t code;
    std::memcpy(&code, unit, 2);
    unsigned char *bytes = reinterpret_cast<unsigned char *>(out);
    // Surrogates have no UTF-8 form of their own, so each half becomes U+FFFD.
    if (code >= 0xD800 && code <= 0xDFFF)
        code = 0xFFFD;
    if (code < 0x80) {
        bytes[0] = static_cast<unsigned char>(code);
    } else if (code < 0x800) {
        bytes[0] = static_cast<unsigned char>(0xC0 | (code >> 6));
        bytes[1] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    } else {
        // 0x20AC becomes E2 82 AC; no terminator is written.
        bytes[0] = static_cast<unsigned char>(0xE0 | (code >> 12));
        bytes[1] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
        bytes[2] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    }
}

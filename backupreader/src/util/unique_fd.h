/*
** A file descriptor that closes itself.
*/
#ifndef UNIQUE_FD_H
#define UNIQUE_FD_H

#include <unistd.h>

/* Owns one descriptor and closes it on destruction; a negative value means none. Move construction
   leaves -1 in the source, so the descriptor is closed once. */
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd(fd) {}
    ~UniqueFd()
    {
        if (fd >= 0)
            close(fd);
    }
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;
    UniqueFd(UniqueFd &&other) noexcept : fd(other.fd) { other.fd = -1; }

    explicit operator bool() const { return fd >= 0; }
    int get() const { return fd; }

private:
    int fd;
};

#endif

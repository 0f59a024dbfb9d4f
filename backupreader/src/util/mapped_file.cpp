/*
 * Maps a whole regular file for reading and unmaps it on destruction. When opening or mapping
 * fails, or the file is empty, data stays null and size 0, which leaves Release and the destructor
 * nothing to do.
 */
#include "util/mapped_file.h"

#include <algorithm>
#include <sys/mman.h>
#include <unistd.h>
#include <sys/stat.h>

#include "util/regular_file.h"

MappedFile::MappedFile(const std::string &path)
{
    const UniqueFd fd = OpenRegularFile(path);
    struct stat facts;
    if (!fd || fstat(fd.get(), &facts) != 0 || facts.st_size <= 0)
        return;
    // The mapping outlives the descriptor, which closes as the constructor returns.
    void *mapped = mmap(nullptr, static_cast<std::size_t>(facts.st_size), PROT_READ, MAP_PRIVATE, fd.get(), 0);
    if (mapped == MAP_FAILED)
        return;
    data = static_cast<const std::uint8_t *>(mapped);
    size = static_cast<std::size_t>(facts.st_size);
}

void MappedFile::Release(std::size_t end) const
{
    // Rounded down to whole pages: with pages of 4096 bytes, an end of 10000 releases 8192.
    const std::size_t length = std::min(end, size) / static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) *
                               static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    if (length > 0)
        madvise(const_cast<std::uint8_t *>(data), length, MADV_DONTNEED);
}

MappedFile::~MappedFile()
{
    if (data != nullptr)
        munmap(const_cast<std::uint8_t *>(data), size);
}

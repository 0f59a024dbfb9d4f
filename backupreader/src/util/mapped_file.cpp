#include "util/mapped_file.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include "util/regular_file.h"

MappedFile::MappedFile(const std::string &path)
{
    const UniqueFd fd = OpenRegularFile(path);
    struct stat facts;
    if (!fd || fstat(fd.get(), &facts) != 0 || facts.st_size <= 0)
        return;
    void *mapped = mmap(nullptr, static_cast<std::size_t>(facts.st_size), PROT_READ, MAP_PRIVATE, fd.get(), 0);
    if (mapped == MAP_FAILED)
        return;
    data = static_cast<const std::uint8_t *>(mapped);
    size = static_cast<std::size_t>(facts.st_size);
}

MappedFile::~MappedFile()
{
    if (data != nullptr)
        munmap(const_cast<std::uint8_t *>(data), size);
}

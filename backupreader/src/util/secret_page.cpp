/*
 * Reserves whole private pages for a secret and wipes them at the end. If the mapping fails, pages
 * stays null and the destructor does nothing.
 */
#include "util/secret_page.h"

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace br {

SecretPage::SecretPage(std::size_t size)
{
    const long page = sysconf(_SC_PAGESIZE);
    const std::size_t unit = page > 0 ? static_cast<std::size_t>(page) : 4096;
    // With pages of 4096 bytes, 5000 becomes 8192.
    const std::size_t rounded = (size + unit - 1) / unit * unit;
    void *mapped = mmap(nullptr, rounded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return;
    madvise(mapped, rounded, MADV_DONTDUMP);
    mlock(mapped, rounded); // best effort: the limit of locked memory may be low
    pages = mapped;
    length = rounded;
}

SecretPage::~SecretPage()
{
    if (pages == nullptr)
        return;
    // Wiped while still locked, since unlocked pages could be swapped out with their contents.
    // explicit_bzero is not optimised away as a plain memset may be.
    explicit_bzero(pages, length);
    munlock(pages, length);
    munmap(pages, length);
}

} // namespace br

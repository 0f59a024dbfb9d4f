/*
** Memory for secrets (a password, the class keys): pages of their own, left
** out of core dumps (MADV_DONTDUMP) and kept from swap where the system lets
** us (mlock), wiped before they are given back.
*/
#ifndef SECRET_PAGE_H
#define SECRET_PAGE_H

#include <cstddef>

namespace br {

class SecretPage {
public:
    // At least size bytes, zeroed; Data() is null when none could be mapped.
    explicit SecretPage(std::size_t size);
    ~SecretPage();
    SecretPage(const SecretPage &) = delete;
    SecretPage &operator=(const SecretPage &) = delete;

    unsigned char *Data() const { return static_cast<unsigned char *>(pages); }
    std::size_t Size() const { return length; }

private:
    void *pages = nullptr;
    std::size_t length = 0;
};

} // namespace br

#endif

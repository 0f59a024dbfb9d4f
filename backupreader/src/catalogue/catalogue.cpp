#include "catalogue/catalogue.h"

namespace br {

std::size_t Catalogue::Find(std::string_view domain, std::string_view path) const
{
    for (std::size_t i = 0, count = Count(); i < count; ++i)
        if (Matches(File(i), domain, path))
            return i;
    return npos;
}

std::string Catalogue::StoredFile(std::string_view domain, std::string_view path) const
{
    std::size_t index = Find(domain, path);
    return index == npos ? std::string() : StoredPath(index);
}

} // namespace br

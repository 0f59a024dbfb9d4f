/*
 * Serves byte ranges from one fixed buffer, moving unread bytes to its front and reading more only
 * when a request exceeds what is left.
 */
#include "mbdb/catalogue_stream.h"

#include <cstring>

namespace br {

bool CatalogueStream::Take(std::size_t count, const unsigned char *&bytes)
{
    if (end - start < count && !Fill(count))
        return false;
    bytes = buffer.data() + start;
    start += count;
    return true;
}

bool CatalogueStream::Fill(std::size_t count)
{
    if (count > buffer.size())
        return false;
    // Pointers from earlier Take calls go stale here, so callers must use the bytes before asking
    // again.
    std::memmove(buffer.data(), buffer.data() + start, end - start);
    end -= start;
    start = 0;
    while (end < count) {
        std::size_t got = std::fread(buffer.data() + end, 1, buffer.size() - end, file);
        if (got == 0)
            return false;
        end += got;
    }
    return true;
}

} // namespace br

/*
** A forward-only reader over a catalogue file.  Every length in the catalogue
** is hostile until checked: Take hands out exactly the bytes asked for, or
** fails when the file ends first, so a cut-off record can never be read past
** the end of what was read from disk.
*/
#ifndef CATALOGUE_STREAM_H
#define CATALOGUE_STREAM_H

#include <cstddef>
#include <cstdio>
#include <vector>

namespace br {

class CatalogueStream {
public:
    explicit CatalogueStream(FILE *file) : file(file), buffer(kChunk) {}

    // Points bytes at the next count bytes and moves past them; false when the
    // file ends before count bytes.
    bool Take(std::size_t count, const unsigned char *&bytes);

private:
    // Larger than the longest catalogue string (65,534 bytes) so that one
    // string always fits after a refill.
    static constexpr std::size_t kChunk = 1 << 17;

    bool Fill(std::size_t count);

    FILE *file;
    std::vector<unsigned char> buffer;
    std::size_t start = 0;
    std::size_t end = 0;
};

} // namespace br

#endif

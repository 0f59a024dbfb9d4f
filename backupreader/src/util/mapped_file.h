/*
** A regular file mapped read-only into memory, for parsers that read a file
** whole without copying it.  The mapping is private and never written.
*/
#ifndef MAPPED_FILE_H
#define MAPPED_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class MappedFile {
public:
    // The file at path, when it is a regular file reached without a link
    // (OpenRegularFile); else empty.
    explicit MappedFile(const std::string &path);
    ~MappedFile();
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    std::basic_string_view<std::uint8_t> Bytes() const { return {data, size}; }

private:
    const std::uint8_t *data = nullptr;
    std::size_t size = 0;
};

#endif

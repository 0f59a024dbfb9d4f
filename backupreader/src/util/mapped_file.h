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

    // Lets the memory of bytes [0, end) go: read again, they come from the
    // file.  A pass over a large file so keeps little of it resident.
    void Release(std::size_t end) const;

private:
    const std::uint8_t *data = nullptr;
    std::size_t size = 0;
};

#endif

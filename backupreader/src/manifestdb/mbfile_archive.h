/*
** The `file` column of Manifest.db: an NSKeyedArchiver binary property list
** whose `$top.root` UID points, inside `$objects`, at the MBFile dictionary
** with the file's metadata.  Every UID is an index to check, never to trust.
*/
#ifndef MBFILE_ARCHIVE_H
#define MBFILE_ARCHIVE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace br {

struct MBFileFacts {
    std::optional<std::uint64_t> size; // absent "Size" is unknown, not 0
    std::uint64_t mode = 0;            // POSIX mode with the type bits
    std::int64_t lastModified = 0;     // Unix seconds
    std::int64_t birth = 0;
    std::uint64_t protectionClass = 0;
    std::string target;             // link target; device paths are absolute
    std::string_view encryptionKey; // 44 bytes in encrypted backups, else empty; views the archive
};

// Decodes one archive into facts; false when the bytes are not a keyed
// archive whose root is a dictionary.  Fields of a wrong type read as absent.
bool DecodeMBFile(const void *bytes, std::size_t size, MBFileFacts &facts);

} // namespace br

#endif

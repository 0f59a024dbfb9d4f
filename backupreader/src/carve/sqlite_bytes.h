/*
** The smallest pieces of SQLite's file format
** (https://www.sqlite.org/fileformat2.html): big-endian integers, varints
** and the serial types of a record.  Every read is bounded by the end it is
** given; nothing here trusts a length found in the bytes.
*/
#ifndef SQLITE_BYTES_H
#define SQLITE_BYTES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace br::carve {

using Bytes = std::basic_string_view<std::uint8_t>;

inline std::uint32_t Get16(const std::uint8_t *at)
{
    return static_cast<std::uint32_t>(at[0]) << 8 | at[1];
}

inline std::uint32_t Get32(const std::uint8_t *at)
{
    return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
           static_cast<std::uint32_t>(at[2]) << 8 | at[3];
}

// The varint at bytes' start into value; its length (1-9), or 0 when bytes
// end before it does.
std::size_t GetVarint(Bytes bytes, std::int64_t &value);

// How many bytes a varint of value takes.
std::size_t VarintLength(std::int64_t value);

// The length of a value of serial type, or -1 for the reserved types 10 and
// 11 and for negative ones.
std::int64_t SerialLength(std::int64_t type);

// One column of a record as it was stored.
struct FieldValue {
    enum class Kind : std::uint8_t { Lost, Null, Integer, Real, Text, Blob };
    Kind kind = Kind::Lost;
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes; // text or blob

    bool operator==(const FieldValue &other) const;
};

// The value of serial type whose content is bytes (exactly its length).
FieldValue DecodeField(std::int64_t type, Bytes bytes);

// True when text is well-formed UTF-8 without NUL bytes: what the phone's
// databases store, and what stale bytes rarely are.
bool IsCleanText(Bytes text);

} // namespace br::carve

#endif

/*
** Big-endian integers read at an offset of a byte buffer, as the backup
** catalogue stores them.  The reads are portable shifts, so they give the same
** result on hosts of either byte order.  The caller guarantees that the bytes
** from offset on lie inside the buffer.
*/
#ifndef BIG_ENDIAN_BIT_CONVERTER_H
#define BIG_ENDIAN_BIT_CONVERTER_H

#include <cstddef>
#include <cstdint>

inline std::uint64_t ReadBigEndian(const unsigned char *buffer, std::size_t offset, int count)
{
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | buffer[offset + i];
    return value;
}

inline std::uint16_t ReadBigEndianUInt16(const unsigned char *buffer, std::size_t offset)
{
    return static_cast<std::uint16_t>(ReadBigEndian(buffer, offset, 2));
}

inline std::int32_t ReadBigEndianInt32(const unsigned char *buffer, std::size_t offset)
{
    return static_cast<std::int32_t>(ReadBigEndian(buffer, offset, 4));
}

inline std::uint32_t ReadBigEndianUInt32(const unsigned char *buffer, std::size_t offset)
{
    return static_cast<std::uint32_t>(ReadBigEndian(buffer, offset, 4));
}

inline std::int64_t ReadBigEndianInt64(const unsigned char *buffer, std::size_t offset)
{
    return static_cast<std::int64_t>(ReadBigEndian(buffer, offset, 8));
}

#endif

#include "carve/sqlite_bytes.h"

#include <cstring>

namespace br::carve {

std::size_t GetVarint(Bytes bytes, std::int64_t &value)
{
    std::uint64_t result = 0;
    for (std::size_t i = 0; i < bytes.size() && i < 9; ++i) {
        // The ninth byte gives all its 8 bits, so that 8 * 7 + 8 makes 64.
        if (i == 8) {
            value = static_cast<std::int64_t>(result << 8 | bytes[i]);
            return 9;
        }
        // Seven bits a byte, highest first: 0x81 0x00 gives 1, then 1 << 7 | 0 = 128, with length
        // 2.
        result = result << 7 | (bytes[i] & 0x7F);
        if ((bytes[i] & 0x80) == 0) {
            value = static_cast<std::int64_t>(result);
            return i + 1;
        }
    }
    return 0;
}

std::size_t VarintLength(std::int64_t value)
{
    // As unsigned, a negative value has its top bit set and so takes the full 9 bytes; 127 takes 1
    // and 128 takes 2.
    std::uint64_t rest = static_cast<std::uint64_t>(value);
    std::size_t length = 1;
    while (length < 9 && rest >= 0x80) {
        rest >>= 7;
        ++length;
    }
    return length;
}

std::int64_t SerialLength(std::int64_t type)
{
    static const std::int64_t fixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (type < 0 || type == 10 || type == 11)
        return -1;
    if (type < 10)
        return fixed[type];
    // Even types are blobs and odd ones text: 12 and 13 are both empty, and 23 is text of (23 -
    // 12) / 2 = 5 bytes.
    return (type - 12) / 2;
}

bool FieldValue::operator==(const FieldValue &other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::Integer:
        return integer == other.integer;
    case Kind::Real:
        // Compared bit by bit, so a NaN equals the same NaN, while 0.0 and -0.0 differ.
        return std::memcmp(&real, &other.real, sizeof real) == 0;
    case Kind::Text:
    case Kind::Blob:
        return bytes == other.bytes;
    default:
        return true;
    }
}

// Types 1 to 7 read bytes[0] unchecked, so a caller must first rule out reserved types and short
// input.
FieldValue DecodeField(std::int64_t type, Bytes bytes)
{
    FieldValue field;
    if (type == 0) {
        field.kind = FieldValue::Kind::Null;
    } else if (type == 8 || type == 9) {
        field.kind = FieldValue::Kind::Integer;
        field.integer = type - 8;
    } else if (type <= 7) {
        // Big-endian two's complement of 1-8 bytes.
        std::uint64_t raw = (bytes[0] & 0x80) != 0 && type != 7 ? ~std::uint64_t{0} : 0;
        // Starting from all ones extends the sign: the single byte 0xFE becomes -2. Eight bytes
        // push the starting value out entirely.
        for (std::uint8_t byte : bytes)
            raw = raw << 8 | byte;
        if (type == 7) {
            field.kind = FieldValue::Kind::Real;
            std::memcpy(&field.real, &raw, sizeof raw);
        } else {
            field.kind = FieldValue::Kind::Integer;
            field.integer = static_cast<std::int64_t>(raw);
        }
    } else {
        field.kind = type % 2 == 0 ? FieldValue::Kind::Blob : FieldValue::Kind::Text;
        field.bytes.assign(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    }
    return field;
}

bool IsCleanText(Bytes text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::uint8_t lead = text[i];
        std::size_t follow = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : 9;
        // Refuses NUL, bytes that cannot lead (9), the overlong leads 0xC0 and 0xC1, leads past
        // U+10FFFF, and a sequence cut off by the end of the text.
        if (lead == 0 || follow == 9 || (lead & 0xFE) == 0xC0 || lead > 0xF4 || text.size() - i <= follow)
            return false;
        for (std::size_t k = 1; k <= follow; ++k)
            if ((text[i + k] & 0xC0) != 0x80)
                return false;
        i += follow + 1;
    }
    return true;
}

} // namespace br::carve

#include "util/protobuf.h"

namespace br {

bool Protobuf::Next(ProtobufField &field)
{
    std::uint64_t key = 0;
    if (at >= bytes.size() || !Varint(key))
        return false;
    field.number = key >> 3;
    field.wire = static_cast<int>(key & 7);
    field.integer = 0;
    field.bytes = std::string_view();
    switch (field.wire) {
    case 0:
        return Varint(field.integer);
    case 1:
        return Fixed(8, field.integer);
    case 2: {
        std::uint64_t length = 0;
        if (!Varint(length) || length > bytes.size() - at)
            return false;
        field.bytes = bytes.substr(at, static_cast<std::size_t>(length));
        at += static_cast<std::size_t>(length);
        return true;
    }
    case 5:
        return Fixed(4, field.integer);
    default:
        return false;
    }
}

std::optional<std::string_view> Protobuf::Field(std::uint64_t wanted)
{
    ProtobufField field;
    while (Next(field))
        if (field.wire == 2 && field.number == wanted)
            return field.bytes;
    return std::nullopt;
}

bool Protobuf::Varint(std::uint64_t &value)
{
    value = 0;
    for (int shift = 0; shift < 64 && at < bytes.size(); shift += 7) {
        const unsigned char byte = static_cast<unsigned char>(bytes[at++]);
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            return true;
    }
    return false;
}

bool Protobuf::Fixed(std::size_t size, std::uint64_t &value)
{
    if (size > bytes.size() - at)
        return false;
    value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += size;
    return true;
}

} // namespace br

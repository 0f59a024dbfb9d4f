/*
** A forward reader over protocol-buffer bytes
** (https://protobuf.dev/programming-guides/encoding/): one field at a time,
** its number, its wire type and its value.  Every length is checked against
** the bytes; groups and unknown wire types end the reading.
*/
#ifndef PROTOBUF_H
#define PROTOBUF_H

#include <cstdint>
#include <optional>
#include <string_view>

namespace br {

struct ProtobufField {
    std::uint64_t number = 0;
    int wire = 0;               // 0 varint, 1 64-bit, 2 length-delimited, 5 32-bit
    std::uint64_t integer = 0;  // a varint's value, or the fixed-size value's bits
    std::string_view bytes;     // a length-delimited value
};

class Protobuf {
public:
    explicit Protobuf(std::string_view bytes) : bytes(bytes) {}

    // The next field; false at the end or where the bytes stop making sense.
    bool Next(ProtobufField &field);

    // The first length-delimited field numbered wanted at this level.
    std::optional<std::string_view> Field(std::uint64_t wanted);

private:
    bool Varint(std::uint64_t &value);
    bool Fixed(std::size_t size, std::uint64_t &value);

    std::string_view bytes;
    std::size_t at = 0;
};

} // namespace br

#endif

#include "kind/note/note_body.h"

#include <cstdint>
#include <optional>
#include <zlib.h>

namespace br {
namespace {

// A note's text is small; a body inflating past this is refused, not read.
const std::size_t kMostInflated = 64u << 20;

std::optional<std::string> Inflate(std::string_view data)
{
    z_stream stream{};
    // 15 + 32: gzip or zlib, told apart by the header.
    if (inflateInit2(&stream, 15 + 32) != Z_OK)
        return std::nullopt;
    std::string out;
    char buffer[1 << 14];
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    int rc = Z_OK;
    while (rc == Z_OK && out.size() <= kMostInflated) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        rc = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
        if (rc == Z_BUF_ERROR && stream.avail_in == 0)
            break; // cut short
    }
    inflateEnd(&stream);
    if (rc != Z_STREAM_END)
        return std::nullopt;
    return out;
}

// A forward reader over protobuf bytes; every length is checked.
class Protobuf {
public:
    explicit Protobuf(std::string_view bytes) : bytes(bytes) {}

    // The first length-delimited field number wanted at this level.
    std::optional<std::string_view> Field(std::uint64_t wanted)
    {
        while (at < bytes.size()) {
            std::uint64_t key = 0;
            if (!Varint(key))
                return std::nullopt;
            const std::uint64_t number = key >> 3;
            switch (key & 7) {
            case 0: {
                std::uint64_t ignored;
                if (!Varint(ignored))
                    return std::nullopt;
                break;
            }
            case 1:
                if (!Skip(8))
                    return std::nullopt;
                break;
            case 2: {
                std::uint64_t length = 0;
                if (!Varint(length) || length > bytes.size() - at)
                    return std::nullopt;
                const std::string_view value = bytes.substr(at, static_cast<std::size_t>(length));
                at += static_cast<std::size_t>(length);
                if (number == wanted)
                    return value;
                break;
            }
            case 5:
                if (!Skip(4))
                    return std::nullopt;
                break;
            default: // groups and unknown wire types: no note uses them
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

private:
    bool Varint(std::uint64_t &value)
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

    bool Skip(std::size_t count)
    {
        if (count > bytes.size() - at)
            return false;
        at += count;
        return true;
    }

    std::string_view bytes;
    std::size_t at = 0;
};

} // namespace

std::string NoteBodyText(std::string_view data)
{
    const std::optional<std::string> inflated = Inflate(data);
    if (!inflated)
        return std::string();
    std::optional<std::string_view> document = Protobuf(*inflated).Field(2);
    std::optional<std::string_view> note = document ? Protobuf(*document).Field(3) : std::nullopt;
    std::optional<std::string_view> text = note ? Protobuf(*note).Field(2) : std::nullopt;
    return text ? std::string(*text) : std::string();
}

std::string FirstLine(std::string_view text, const char *ends)
{
    return std::string(text.substr(0, text.find_first_of(ends)));
}

} // namespace br

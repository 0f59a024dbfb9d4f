#include "kind/note/note_body.h"

#include <cstdint>
#include <optional>
#include <zlib.h>

#include "util/protobuf.h"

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
    // The limit is tested before each round, so the output can pass it by at most one buffer
    // (16384 bytes). Stopping there leaves rc at Z_OK, which the test after the loop refuses.
    while (rc == Z_OK && out.size() <= kMostInflated) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        rc = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
        if (rc == Z_BUF_ERROR && stream.avail_in == 0)
            break; // cut short
    }
    inflateEnd(&stream);
    // Only a stream that reached its end counts; text from a truncated or damaged one is dropped,
    // not returned in part.
    if (rc != Z_STREAM_END)
        return std::nullopt;
    return out;
}

} // namespace

std::string NoteBodyText(std::string_view data)
{
    const std::optional<std::string> inflated = Inflate(data);
    if (!inflated)
        return std::string();
    // The readers are temporaries, but the views they return point into inflated, which must
    // outlive them.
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

/*
 * Pulls the plain string out of an archived attributed string by searching for byte markers in a
 * fixed order, without parsing the archive's structure. Every failed step gives an empty string,
 * so a caller cannot tell a damaged blob from an empty text.
 */
#include "kind/sms/typedstream.h"

#include <cstdint>

namespace br {
namespace {

const std::string_view kHeader("\x04\x0bstreamtyped", 13);
const std::string_view kStringClass("NSString");
const std::string_view kUtf8Marker("\x84\x01\x2b", 3);

// Reads the typedstream integer at at; false when it is cut short or no length.
bool ReadLength(std::string_view blob, std::size_t &at, std::uint64_t &length)
{
    if (at >= blob.size())
        return false;
    // From here at is past the tag, and it never exceeds blob.size(), so the subtraction below
    // cannot wrap.
    const unsigned char tag = static_cast<unsigned char>(blob[at++]);
    std::size_t width = 0;
    if (tag < 0x80) {
        length = tag;
        return true;
    }
    if (tag == 0x81)
        width = 2;
    else if (tag == 0x82)
        width = 4;
    else
        return false;
    if (blob.size() - at < width)
        return false;
    length = 0;
    // Lowest byte first: 81 2C 01 gives 0x2C + 0x100 = 300.
    for (std::size_t i = 0; i < width; ++i)
        length |= static_cast<std::uint64_t>(static_cast<unsigned char>(blob[at + i])) << (8 * i);
    at += width;
    return true;
}

} // namespace

std::string AttributedBodyText(std::string_view blob)
{
    if (blob.substr(0, kHeader.size()) != kHeader)
        return std::string();
    std::size_t at = blob.find(kStringClass, kHeader.size());
    if (at == std::string_view::npos)
        return std::string();
    at = blob.find(kUtf8Marker, at + kStringClass.size());
    if (at == std::string_view::npos)
        return std::string();
    at += kUtf8Marker.size();
    std::uint64_t length = 0;
    // ReadLength has to run first, as it moves at to the first byte of the text.
    if (!ReadLength(blob, at, length) || length > blob.size() - at)
        return std::string();
    return std::string(blob.substr(at, static_cast<std::size_t>(length)));
}

} // namespace br

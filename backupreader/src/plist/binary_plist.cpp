/*
 * Answers questions about a binary property list straight from its bytes, without building a tree.
 * Open checks the trailer and keeps the table position and field sizes; after it has returned
 * true, objects are named by number, and At turns a number into a type, a count and a payload
 * offset through the offset table. At doesn't check that the payload fits, so that test is left to
 * its callers. The bytes are not copied and must outlive this object and the views it returns.
 */
#include "plist/binary_plist.h"

#include <cstring>

namespace br {
namespace {

const std::size_t kHeader = 8;
const std::size_t kTrailer = 32;

// Takes code points up to 0x10FFFF and doesn't test for surrogates, which Text replaces
// beforehand. For example 0x20AC takes the third branch and becomes E2 82 AC.
void AppendUtf8(std::uint32_t code, std::string &out)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

// Big-endian: bytes 01 02 give 258. Nothing is checked here, so callers must have shown that
// offset + width lies inside the data and that width is at most 8, beyond which the leading bytes
// would be shifted out.
std::uint64_t BinaryPlist::Read(std::size_t offset, std::size_t width) const
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = (value << 8) | data[offset + i];
    return value;
}

bool BinaryPlist::Open(const void *bytes, std::size_t length)
{
    data = static_cast<const unsigned char *>(bytes);
    size = length;
    top = kNone;
    // The length test must come first: it keeps memcmp inside the bytes and size - kTrailer from
    // wrapping.
    if (data == nullptr || size < kHeader + kTrailer || std::memcmp(data, "bplist00", kHeader) != 0)
        return false;
    const std::size_t trailer = size - kTrailer;
    offsetSize = data[trailer + 6];
    refSize = data[trailer + 7];
    objectCount = Read(trailer + 8, 8);
    const std::uint64_t topObject = Read(trailer + 16, 8);
    const std::uint64_t table = Read(trailer + 24, 8);
    // The order matters: offsetSize is known to be nonzero before the division, and table <=
    // trailer before the subtraction. Dividing avoids the overflow that objectCount * offsetSize
    // could have. With 100 bytes the trailer starts at 68, so a table at 60 with one-byte offsets
    // allows at most 8 objects. An empty list fails too, as topObject >= 0 holds.
    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || topObject >= objectCount ||
        table < kHeader || table > trailer || objectCount > (trailer - table) / offsetSize)
        return false;
    tableOffset = static_cast<std::size_t>(table);
    // Objects must end where the offset table begins, so this is the bound for payloads.
    objectsEnd = tableOffset;
    top = topObject;
    return true;
}

// On a bad number, offset or count the result keeps type 0xFF, which no four-bit type equals, so
// the callers' type tests fail by themselves. A marker 0x53 gives type 5, count 3 and a payload
// one byte after the marker.
BinaryPlist::Object BinaryPlist::At(std::uint64_t object) const
{
    Object found;
    if (object >= objectCount)
        return found;
    const std::uint64_t offset = Read(tableOffset + static_cast<std::size_t>(object) * offsetSize, offsetSize);
    if (offset < kHeader || offset >= objectsEnd)
        return found;
    std::size_t at = static_cast<std::size_t>(offset);
    const unsigned marker = data[at++];
    const unsigned type = marker >> 4;
    std::uint64_t count = marker & 0x0F;
    // Only these types keep a length in the low nibble. Integers, reals and UIDs encode their
    // width there, so 0x0F announces no separate count for them.
    const bool counted = type == 0x4 || type == 0x5 || type == 0x6 || type == 0xA || type == 0xC || type == 0xD;
    if (counted && count == 0x0F) {
        // The count follows as an integer object: marker 0x1n, 2^n bytes.
        if (at >= objectsEnd || (data[at] >> 4) != 0x1)
            return found;
        // For 5F 10 14 the width is 1, the count 20, and the payload starts three bytes after the
        // marker's own offset.
        const std::size_t width = std::size_t(1) << (data[at] & 0x0F);
        if (width > 8 || objectsEnd - at - 1 < width)
            return found;
        count = Read(at + 1, width);
        at += 1 + width;
    }
    found.type = type;
    found.count = count;
    found.payload = at;
    return found;
}

// No bounds check: the caller must have compared the object's count with the room before
// objectsEnd.
std::uint64_t BinaryPlist::Ref(std::size_t offset) const
{
    return Read(offset, refSize);
}

// Each entry needs two references, one in the run of keys and one in the run of values after it.
// The subtraction can't wrap, because At never puts the payload past objectsEnd.
bool BinaryPlist::Entries(std::uint64_t object, Object &dict) const
{
    dict = At(object);
    return dict.type == 0xD && dict.count <= (objectsEnd - dict.payload) / (2 * refSize);
}

// Gives an empty view for a key that is not an ASCII string or runs too far; ForEach skips such
// entries, so Lookup can't find them.
std::string_view BinaryPlist::KeyText(std::uint64_t key) const
{
    const Object name = At(key);
    if (name.type != 0x5 || name.count > objectsEnd - name.payload)
        return std::string_view();
    return std::string_view(reinterpret_cast<const char *>(data + name.payload), static_cast<std::size_t>(name.count));
}

std::uint64_t BinaryPlist::Lookup(std::uint64_t dict, std::string_view key) const
{
    std::uint64_t found = kNone;
    ForEach(dict, [&](std::string_view name, std::uint64_t value) {
        // The first of duplicate keys wins. ForEach has no early stop, so the remaining entries
        // are still visited.
        if (found == kNone && name == key)
            found = value;
    });
    return found;
}

// The number returned is not compared with objectCount; At does that when it is used.
std::uint64_t BinaryPlist::Element(std::uint64_t array, std::uint64_t index) const
{
    const Object object = At(array);
    if (object.type != 0xA || object.count > (objectsEnd - object.payload) / refSize || index >= object.count)
        return kNone;
    return Ref(object.payload + index * refSize);
}

std::optional<std::uint64_t> BinaryPlist::Uid(std::uint64_t object) const
{
    const Object found = At(object);
    // A UID's low nibble is its width less one: 0x80 is followed by one byte, 0x81 by two.
    const std::size_t width = (found.count & 0x0F) + 1;
    if (found.type != 0x8 || width > 8 || objectsEnd - found.payload < width)
        return std::nullopt;
    return Read(found.payload, width);
}

std::optional<std::uint64_t> BinaryPlist::Integer(std::uint64_t object) const
{
    const Object found = At(object);
    // Here the nibble is a power of two: 0x13 means 8 bytes, while 0x14 would mean 16 and is
    // refused.
    const std::size_t width = std::size_t(1) << (found.count & 0x0F);
    if (found.type != 0x1 || width > 8 || objectsEnd - found.payload < width)
        return std::nullopt;
    return Read(found.payload, width);
}

std::optional<double> BinaryPlist::Real(std::uint64_t object) const
{
    const Object found = At(object);
    const std::size_t width = std::size_t(1) << (found.count & 0x0F);
    if (found.type != 0x2 || (width != 4 && width != 8) || objectsEnd - found.payload < width)
        return std::nullopt;
    const std::uint64_t bits = Read(found.payload, width);
    if (width == 4) {
        float value;
        // Narrowing first puts the four bytes into an integer of the float's size, so the copy is
        // right on either host byte order.
        const std::uint32_t narrow = static_cast<std::uint32_t>(bits);
        std::memcpy(&value, &narrow, sizeof value);
        return value;
    }
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::optional<std::string_view> BinaryPlist::Bytes(std::uint64_t object) const
{
    const Object found = At(object);
    if ((found.type != 0x4 && found.type != 0x5) || found.count > objectsEnd - found.payload)
        return std::nullopt;
    return std::string_view(reinterpret_cast<const char *>(data + found.payload),
                            static_cast<std::size_t>(found.count));
}

std::optional<std::string> BinaryPlist::Text(std::uint64_t object) const
{
    const Object found = At(object);
    if (found.type == 0x5 && found.count <= objectsEnd - found.payload)
        return std::string(reinterpret_cast<const char *>(data + found.payload), static_cast<std::size_t>(found.count));
    // The count is in 16-bit units, not bytes, hence the division by 2.
    if (found.type != 0x6 || found.count > (objectsEnd - found.payload) / 2)
        return std::nullopt;
    std::string text;
    for (std::uint64_t i = 0; i < found.count; ++i) {
        std::uint32_t unit = static_cast<std::uint32_t>(Read(found.payload + 2 * i, 2));
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < found.count) {
            const std::uint32_t low = static_cast<std::uint32_t>(Read(found.payload + 2 * (i + 1), 2));
            if (low >= 0xDC00 && low < 0xE000) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra increment skips
                // the low half just used.
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        // Pairs have been joined by now, so a value still in this range is a lone half, which has
        // no valid UTF-8 form.
        if (unit >= 0xD800 && unit < 0xE000)
            unit = 0xFFFD;
        AppendUtf8(unit, text);
    }
    return text;
}

// A dictionary of 3 entries gives 6: indexes 0 to 2 are its keys, 3 to 5 its values.
std::uint64_t BinaryPlist::ReferenceCount(std::uint64_t object) const
{
    const Object found = At(object);
    const std::uint64_t perEntry = found.type == 0xD ? 2 : 1;
    if ((found.type != 0xA && found.type != 0xC && found.type != 0xD) ||
        found.count > (objectsEnd - found.payload) / (perEntry * refSize))
        return 0;
    return found.count * perEntry;
}

// Index is not checked, and the number returned may be ObjectCount or more, so callers must test
// it before indexing by it.
std::uint64_t BinaryPlist::Reference(std::uint64_t object, std::uint64_t index) const
{
    return Ref(At(object).payload + static_cast<std::size_t>(index) * refSize);
}

bool BinaryPlist::IsDictionary(std::uint64_t object) const
{
    return At(object).type == 0xD;
}

} // namespace br

/*
** A read-only view of a binary property list ("bplist00") that answers
** lookups without building a tree: each row of Manifest.db carries one small
** archive, and parsing 200,000 of them into libplist trees cost most of the
** time of listing a catalogue.  Every offset, count and reference read from
** the bytes is checked before use; nothing is followed recursively.
**
** Layout: the 8-byte header, the objects, an offset table, and a 32-byte
** trailer (bytes 6-7: offset and reference sizes; 8-15: object count; 16-23:
** top object; 24-31: offset-table offset, all big-endian).
*/
#ifndef BINARY_PLIST_H
#define BINARY_PLIST_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace br {

class BinaryPlist {
public:
    static constexpr std::uint64_t kNone = ~std::uint64_t(0);

    // False when bytes are not a well-formed binary property list frame.
    bool Open(const void *bytes, std::size_t size);

    std::uint64_t Top() const { return top; }

    // The value of key (an ASCII string) in the dictionary object dict, or kNone.
    std::uint64_t Lookup(std::uint64_t dict, std::string_view key) const;

    // Calls visit(key, value) for every entry of the dictionary object dict
    // whose key is an ASCII string; false when dict is no dictionary.
    template <class Visit> bool ForEach(std::uint64_t dict, Visit visit) const;

    // Element index of the array object array, or kNone.
    std::uint64_t Element(std::uint64_t array, std::uint64_t index) const;

    // The value of a UID object.
    std::optional<std::uint64_t> Uid(std::uint64_t object) const;

    // The value of an integer object; 8-byte integers as stored (two's complement).
    std::optional<std::uint64_t> Integer(std::uint64_t object) const;

    // The value of a real object (4 or 8 bytes).
    std::optional<double> Real(std::uint64_t object) const;

    // The bytes of a data or ASCII string object, viewing the plist's bytes.
    std::optional<std::string_view> Bytes(std::uint64_t object) const;

    // The text of an ASCII or UTF-16 string object as UTF-8 (a lone
    // surrogate becomes U+FFFD).
    std::optional<std::string> Text(std::uint64_t object) const;

    bool IsDictionary(std::uint64_t object) const;

    std::uint64_t ObjectCount() const { return objectCount; }

    // How many objects object refers to: the elements of an array or set, the
    // keys and values of a dictionary; 0 for any other object and for one
    // whose references would run past the objects.
    std::uint64_t ReferenceCount(std::uint64_t object) const;

    // Reference index (below ReferenceCount) of object.
    std::uint64_t Reference(std::uint64_t object, std::uint64_t index) const;

private:
    struct Object {
        unsigned type = 0xFF;    // high nibble of the marker
        std::uint64_t count = 0; // length of data, strings, arrays and dictionaries
        std::size_t payload = 0; // offset of what follows the marker and the count
    };

    Object At(std::uint64_t object) const;
    std::uint64_t Ref(std::size_t offset) const;
    std::uint64_t Read(std::size_t offset, std::size_t width) const;

    // Bounds of a dictionary's entries; false when object is no dictionary
    // or its references run past the objects.
    bool Entries(std::uint64_t object, Object &dict) const;
    std::string_view KeyText(std::uint64_t key) const;

    const unsigned char *data = nullptr;
    std::size_t size = 0;
    std::size_t offsetSize = 0, refSize = 0, tableOffset = 0, objectsEnd = 0;
    std::uint64_t objectCount = 0, top = kNone;
};

template <class Visit> bool BinaryPlist::ForEach(std::uint64_t dict, Visit visit) const
{
    Object entries;
    if (!Entries(dict, entries))
        return false;
    for (std::uint64_t i = 0; i < entries.count; ++i) {
        const std::string_view key = KeyText(Ref(entries.payload + i * refSize));
        if (!key.empty())
            visit(key, Ref(entries.payload + (entries.count + i) * refSize));
    }
    return true;
}

} // namespace br

#endif

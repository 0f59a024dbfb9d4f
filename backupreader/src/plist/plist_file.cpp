#include "plist/plist_file.h"

#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "plist/plist_shape.h"
#include "util/regular_file.h"

namespace br {

bool IsBinaryPlist(const char *data, std::size_t size)
{
    return size >= 8 && std::memcmp(data, "bplist00", 8) == 0;
}

plist_t ParsePlist(const char *data, std::size_t size)
{
    // The parsers take a 32-bit length.
    if (size == 0 || size >= UINT32_MAX)
        return nullptr;
    // Stays null when the shape check refuses the bytes, so refusal and a failed parse look the
    // same to callers.
    plist_t root = nullptr;
    if (IsBinaryPlist(data, size)) {
        if (BinaryPlistFits(data, size))
            plist_from_bin(data, static_cast<std::uint32_t>(size), &root);
    } else if (XmlPlistFits(data, size)) {
        plist_from_xml(data, static_cast<std::uint32_t>(size), &root);
    }
    return root;
}

std::optional<std::string> PlistText(plist_t node)
{
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING)
        return std::nullopt;
    std::uint64_t length = 0;
    const char *text = plist_get_string_ptr(node, &length);
    if (text == nullptr || std::memchr(text, '\0', length) != nullptr)
        return std::nullopt;
    return std::string(text, length);
}

std::string DictText(plist_t dict, const char *key)
{
    return PlistText(plist_dict_get_item(dict, key)).value_or(std::string());
}

plist_t ReadPlistFile(const std::string &path, std::uint64_t maxBytes)
{
    UniqueFd file = OpenRegularFile(path);
    struct stat status;
    // Testing for <= 0 first keeps a negative size from turning huge in the unsigned cast.
    if (!file || fstat(file.get(), &status) != 0 || status.st_size <= 0 ||
        static_cast<std::uint64_t>(status.st_size) > maxBytes)
        return nullptr;
    const std::size_t size = static_cast<std::size_t>(status.st_size);
    std::unique_ptr<char[]> bytes(new char[size + 1]()); // a terminator, for the XML parser
    std::size_t got = 0;
    // A read may return fewer bytes than asked. If the file ends early, only the got bytes are
    // parsed.
    while (got < size) {
        const ssize_t read = ::read(file.get(), bytes.get() + got, size - got);
        if (read <= 0)
            break;
        got += static_cast<std::size_t>(read);
    }
    return ParsePlist(bytes.get(), got);
}

std::string EncodeBinaryPlist(plist_t tree)
{
    char *encoded = nullptr;
    uint32_t length = 0;
    plist_to_bin(tree, &encoded, &length);
    if (encoded == nullptr)
        return std::string();
    // Copied before the free, since the buffer is libplist's.
    std::string bytes(encoded, length);
    plist_to_bin_free(encoded);
    return bytes;
}

} // namespace br

#include "manifestdb/mbfile_archive.h"

#include <limits>
#include <memory>
#include <plist/plist.h>

namespace br {
namespace {

using PlistTree = std::unique_ptr<void, void (*)(plist_t)>;

// The object a UID names in $objects, or the node itself when it is no UID.
// One hop only, so a UID that names another UID cannot loop.
plist_t Follow(plist_t objects, plist_t node)
{
    if (node == nullptr || plist_get_node_type(node) != PLIST_UID)
        return node;
    std::uint64_t index = 0;
    plist_get_uid_val(node, &index);
    if (index >= plist_array_get_size(objects))
        return nullptr;
    return plist_array_get_item(objects, static_cast<std::uint32_t>(index));
}

std::optional<std::uint64_t> Unsigned(plist_t dict, const char *key)
{
    plist_t node = plist_dict_get_item(dict, key);
    if (node == nullptr || plist_get_node_type(node) != PLIST_UINT)
        return std::nullopt;
    std::uint64_t value = 0;
    plist_get_uint_val(node, &value);
    return value;
}

// libplist keeps negative integers as their two's complement.
std::int64_t Signed(plist_t dict, const char *key)
{
    return static_cast<std::int64_t>(Unsigned(dict, key).value_or(0));
}

std::string Bytes(plist_t objects, plist_t dict, const char *key)
{
    plist_t node = Follow(objects, plist_dict_get_item(dict, key));
    if (node != nullptr && plist_get_node_type(node) == PLIST_DICT)
        node = plist_dict_get_item(node, "NS.data"); // NSData archived as {NS.data, $class}
    std::uint64_t length = 0;
    const char *data = nullptr;
    if (node != nullptr && plist_get_node_type(node) == PLIST_DATA)
        data = plist_get_data_ptr(node, &length);
    else if (node != nullptr && plist_get_node_type(node) == PLIST_STRING)
        data = plist_get_string_ptr(node, &length);
    return data != nullptr ? std::string(data, length) : std::string();
}

} // namespace

bool DecodeMBFile(const void *bytes, std::size_t size, MBFileFacts &facts)
{
    if (bytes == nullptr || size < 8 || size > std::numeric_limits<std::uint32_t>::max())
        return false;
    plist_t parsed = nullptr;
    plist_from_bin(static_cast<const char *>(bytes), static_cast<std::uint32_t>(size), &parsed);
    PlistTree tree(parsed, plist_free);
    if (parsed == nullptr || plist_get_node_type(parsed) != PLIST_DICT)
        return false;
    plist_t objects = plist_dict_get_item(parsed, "$objects");
    plist_t top = plist_dict_get_item(parsed, "$top");
    if (objects == nullptr || plist_get_node_type(objects) != PLIST_ARRAY || top == nullptr ||
        plist_get_node_type(top) != PLIST_DICT)
        return false;
    plist_t root = plist_dict_get_item(top, "root");
    if (root == nullptr || plist_get_node_type(root) != PLIST_UID)
        return false;
    plist_t file = Follow(objects, root);
    if (file == nullptr || plist_get_node_type(file) != PLIST_DICT)
        return false;
    facts = MBFileFacts();
    facts.size = Unsigned(file, "Size");
    facts.mode = Unsigned(file, "Mode").value_or(0);
    facts.lastModified = Signed(file, "LastModified");
    facts.birth = Signed(file, "Birth");
    facts.protectionClass = Unsigned(file, "ProtectionClass").value_or(0);
    facts.target = Bytes(objects, file, "Target");
    facts.encryptionKey = Bytes(objects, file, "EncryptionKey");
    return true;
}

} // namespace br

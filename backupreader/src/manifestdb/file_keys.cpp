#include "manifestdb/file_keys.h"

#include <cstdlib>
#include <memory>
#include <sqlite3.h>

#include "manifestdb/mbfile_archive.h"
#include "plist/plist_file.h"

namespace br {
namespace {

// The $objects index that the UID node names, or nullopt.
std::optional<std::uint32_t> UidIndex(plist_t node, plist_t objects)
{
    if (node == nullptr || plist_get_node_type(node) != PLIST_UID)
        return std::nullopt;
    uint64_t index = 0;
    plist_get_uid_val(node, &index);
    if (index >= plist_array_get_size(objects))
        return std::nullopt;
    return static_cast<std::uint32_t>(index);
}

// The UIDs in the tree at node that name index.  ParsePlist bounds the
// depth of a tree from a backup.
std::size_t References(plist_t node, std::uint32_t index)
{
    switch (plist_get_node_type(node)) {
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return value == index ? 1 : 0;
    }
    case PLIST_ARRAY: {
        std::size_t count = 0;
        for (uint32_t i = 0, size = plist_array_get_size(node); i < size; ++i)
            count += References(plist_array_get_item(node, i), index);
        return count;
    }
    case PLIST_DICT: {
        std::size_t count = 0;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        for (;;) {
            plist_t value = nullptr;
            plist_dict_next_item(node, iterator, nullptr, &value);
            if (value == nullptr)
                break;
            count += References(value, index);
        }
        std::free(iterator);
        return count;
    }
    default:
        return 0;
    }
}

// The SQL function plain_archive(file): the archive without its key, or the
// value itself.
void PlainArchive(sqlite3_context *context, int, sqlite3_value **values)
{
    const void *bytes = sqlite3_value_blob(values[0]);
    const int size = sqlite3_value_bytes(values[0]);
    std::optional<std::string> plain = ArchiveWithoutKey(bytes, static_cast<std::size_t>(size));
    if (plain)
        sqlite3_result_blob64(context, plain->data(), plain->size(), SQLITE_TRANSIENT);
    else
        sqlite3_result_value(context, values[0]);
}

// The archive rebuilt by libplist without its key; nullopt when libplist
// cannot read it or it has no key.
std::optional<std::string> RebuiltWithoutKey(const void *bytes, std::size_t size)
{
    if (bytes == nullptr || !IsBinaryPlist(static_cast<const char *>(bytes), size))
        return std::nullopt;
    PlistTree root(ParsePlist(static_cast<const char *>(bytes), size), plist_free);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT)
        return std::nullopt;
    plist_t objects = plist_dict_get_item(root.get(), "$objects");
    plist_t top = plist_dict_get_item(root.get(), "$top");
    if (objects == nullptr || plist_get_node_type(objects) != PLIST_ARRAY || top == nullptr ||
        plist_get_node_type(top) != PLIST_DICT)
        return std::nullopt;
    const std::optional<std::uint32_t> file = UidIndex(plist_dict_get_item(top, "root"), objects);
    plist_t record = file ? plist_array_get_item(objects, *file) : nullptr;
    if (record == nullptr || plist_get_node_type(record) != PLIST_DICT)
        return std::nullopt;
    if (plist_dict_get_item(record, "EncryptionKey") == nullptr)
        return std::nullopt;
    // A crafted archive may name the key more than once, or share its object
    // with another value, which then keeps it.
    for (uint32_t left = plist_dict_get_size(record); left > 0; --left) {
        plist_t key = plist_dict_get_item(record, "EncryptionKey");
        if (key == nullptr)
            break;
        const std::optional<std::uint32_t> keyObject = UidIndex(key, objects);
        if (keyObject && References(root.get(), *keyObject) == 1)
            plist_array_set_item(objects, plist_new_string("$null"), *keyObject);
        plist_dict_remove_item(record, "EncryptionKey");
    }
    std::string plain = EncodeBinaryPlist(root.get());
    if (plain.empty())
        return std::nullopt;
    return plain;
}

} // namespace

std::optional<std::string> ArchiveWithoutKey(const void *bytes, std::size_t size)
{
    MBFileFacts facts;
    const bool decoded = bytes != nullptr && DecodeMBFile(bytes, size, facts);
    if (decoded && facts.encryptionKey.empty())
        return std::nullopt;
    std::optional<std::string> rebuilt = RebuiltWithoutKey(bytes, size);
    if (!decoded)
        return rebuilt; // a row no reader takes: what libplist finds of a key goes
    // The copy is read as the catalogue reads: what it rebuilt must say the
    // same without the key.  A crafted archive that libplist reads otherwise
    // (or not at all) is kept as no archive rather than with its key.
    MBFileFacts after;
    if (rebuilt && DecodeMBFile(rebuilt->data(), rebuilt->size(), after) && after.encryptionKey.empty() &&
        after.size == facts.size && after.mode == facts.mode && after.lastModified == facts.lastModified &&
        after.birth == facts.birth && after.protectionClass == facts.protectionClass)
        return rebuilt;
    return std::string();
}

bool RemoveFileKeys(const std::string &databasePath)
{
    sqlite3 *opened = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW;
    const int rc = sqlite3_open_v2(databasePath.c_str(), &opened, flags, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3 *)> db(opened, sqlite3_close);
    // secure_delete zeroes the space the old archives leave, keys and all.
    return rc == SQLITE_OK &&
           sqlite3_create_function(opened, "plain_archive", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   PlainArchive, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_exec(opened,
                        "pragma secure_delete=on; begin; update Files set file=plain_archive(file); commit",
                        nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace br

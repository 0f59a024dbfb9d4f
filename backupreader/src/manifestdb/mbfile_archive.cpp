#include "manifestdb/mbfile_archive.h"

#include "plist/binary_plist.h"

namespace br {
namespace {

// The object a UID names in $objects, or the value itself when it is no UID.
// One hop only, so a UID that names another UID cannot loop.
std::uint64_t Follow(const BinaryPlist &plist, std::uint64_t objects, std::uint64_t value)
{
    const std::optional<std::uint64_t> uid = plist.Uid(value);
    return uid ? plist.Element(objects, *uid) : value;
}

} // namespace

bool DecodeMBFile(const void *bytes, std::size_t size, MBFileFacts &facts)
{
    BinaryPlist plist;
    if (!plist.Open(bytes, size))
        return false;
    std::uint64_t objects = BinaryPlist::kNone, top = BinaryPlist::kNone;
    plist.ForEach(plist.Top(), [&](std::string_view name, std::uint64_t value) {
        if (name == "$objects")
            objects = value;
        else if (name == "$top")
            top = value;
    });
    const std::optional<std::uint64_t> root = plist.Uid(plist.Lookup(top, "root"));
    if (!root)
        return false;
    const std::uint64_t file = plist.Element(objects, *root);
    if (!plist.IsDictionary(file))
        return false;
    // One pass over the MBFile's entries: it has a dozen, and rows are many.
    facts = MBFileFacts();
    std::uint64_t target = BinaryPlist::kNone, key = BinaryPlist::kNone;
    plist.ForEach(file, [&](std::string_view name, std::uint64_t value) {
        if (name == "Size")
            facts.size = plist.Integer(value);
        else if (name == "Mode")
            facts.mode = plist.Integer(value).value_or(0);
        else if (name == "LastModified") // negative times are stored as 8-byte two's complement
            facts.lastModified = static_cast<std::int64_t>(plist.Integer(value).value_or(0));
        else if (name == "Birth")
            facts.birth = static_cast<std::int64_t>(plist.Integer(value).value_or(0));
        else if (name == "ProtectionClass")
            facts.protectionClass = plist.Integer(value).value_or(0);
        else if (name == "Target")
            target = value;
        else if (name == "EncryptionKey")
            key = value;
    });
    facts.target = plist.Text(Follow(plist, objects, target)).value_or(std::string());
    std::uint64_t keyData = Follow(plist, objects, key);
    if (plist.IsDictionary(keyData))
        keyData = plist.Lookup(keyData, "NS.data"); // NSData archived as {NS.data, $class}
    facts.encryptionKey = plist.Bytes(keyData).value_or(std::string_view());
    return true;
}

} // namespace br

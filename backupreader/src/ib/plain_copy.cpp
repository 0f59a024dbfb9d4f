/*
 * Writes the descriptive files of an unencrypted copy of a backup. WritePlainFacts copies two
 * property lists unchanged, writes the Manifest.plist that PlainManifestPlist has rewritten in
 * memory, and leaves the catalogue to Catalogue. It stops at the first failure, and what was
 * written before that stays in out.
 */
#include "ib/plain_copy.h"

#include <memory>

#include "plist/plist_file.h"
#include "util/regular_file.h"

namespace br {

namespace {

// True when dict holds none of the keys of an encrypted backup.
bool Keyless(plist_t dict)
{
    return plist_dict_get_item(dict, "BackupKeyBag") == nullptr && plist_dict_get_item(dict, "ManifestKey") == nullptr;
}

} // namespace

std::string PlainManifestPlist(const std::string &folder)
{
    PlistTree manifest(ReadPlistFile(folder + "Manifest.plist", kMostFactsPlistBytes), plist_free);
    if (!manifest || plist_get_node_type(manifest.get()) != PLIST_DICT)
        return std::string();
    // Replaces the value, or adds the key when the dictionary lacks it.
    plist_dict_set_item(manifest.get(), "IsEncrypted", plist_new_bool(0));
    // A crafted one may name a key more than once.
    for (uint32_t left = plist_dict_get_size(manifest.get()); left > 0 && !Keyless(manifest.get()); --left) {
        // Each pass removes at most one item per key. left starts at the item count and drops each
        // time, so the loop ends even if a removal has no effect.
        plist_dict_remove_item(manifest.get(), "BackupKeyBag");
        plist_dict_remove_item(manifest.get(), "ManifestKey");
    }
    const std::string plain = EncodeBinaryPlist(manifest.get());
    // What libplist wrote of a crafted list must read back, without keys.
    PlistTree written(ParsePlist(plain.data(), plain.size()), plist_free);
    // An encoding that fails to parse back gives the empty string, which WritePlainFacts treats as
    // an error.
    return written && plist_get_node_type(written.get()) == PLIST_DICT && Keyless(written.get()) ? plain
                                                                                                 : std::string();
}

bool WritePlainFacts(const std::string &folder, const Catalogue &catalogue, const std::string &out,
                     std::string &problem)
{
    // A missing Info.plist or Status.plist is skipped; one that exists but cannot be copied is an
    // error.
    for (const char *name : {"Info.plist", "Status.plist"})
        if (IsRegularBelow(folder, name) && !CopyRegularFile(folder + name, out + name)) {
            problem = std::string(name) + " cannot be copied";
            return false;
        }
    const std::string manifest = PlainManifestPlist(folder);
    if (manifest.empty() || !WriteNewFile(out + "Manifest.plist", manifest)) {
        problem = "Manifest.plist cannot be read or written";
        return false;
    }
    if (!catalogue.WritePlainCatalogue(out)) {
        problem = "the catalogue cannot be written";
        return false;
    }
    return true;
}

} // namespace br

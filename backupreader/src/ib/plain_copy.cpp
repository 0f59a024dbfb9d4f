#include "ib/plain_copy.h"

#include <memory>

#include "plist/plist_file.h"
#include "util/regular_file.h"

namespace br {

std::string PlainManifestPlist(const std::string &folder)
{
    std::unique_ptr<void, void (*)(plist_t)> manifest(ReadPlistFile(folder + "Manifest.plist", kMostFactsPlistBytes),
                                                      plist_free);
    if (!manifest || plist_get_node_type(manifest.get()) != PLIST_DICT)
        return std::string();
    plist_dict_set_item(manifest.get(), "IsEncrypted", plist_new_bool(0));
    plist_dict_remove_item(manifest.get(), "BackupKeyBag");
    plist_dict_remove_item(manifest.get(), "ManifestKey");
    char *encoded = nullptr;
    uint32_t length = 0;
    plist_to_bin(manifest.get(), &encoded, &length);
    if (encoded == nullptr)
        return std::string();
    std::string plain(encoded, length);
    plist_to_bin_free(encoded);
    return plain;
}

bool WritePlainFacts(const std::string &folder, const Catalogue &catalogue, const std::string &out,
                     std::string &problem)
{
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

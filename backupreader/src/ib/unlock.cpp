#include "ib/unlock.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "catalogue/encrypted_catalogue.h"
#include "catalogue/open_catalogue.h"
#include "ib/backup_list.h"
#include "crypto/key_bag.h"
#include "plist/plist_file.h"
#include "util/utils.h"

namespace br {
namespace {

std::string DataValue(plist_t dict, const char *key)
{
    plist_t node = dict != nullptr ? plist_dict_get_item(dict, key) : nullptr;
    std::uint64_t length = 0;
    const char *bytes = node != nullptr && plist_get_node_type(node) == PLIST_DATA ? plist_get_data_ptr(node, &length)
                                                                                   : nullptr;
    return bytes != nullptr ? std::string(bytes, length) : std::string();
}

int32_t Fail(BackupEntry &entry, const std::string &why)
{
    SetCatalogueProblem(entry, why);
    return UNLOCK_FAILED;
}

} // namespace

int32_t UnlockBackup(BackupEntry *entry, const char *password, int (*progress)(double done, void *context),
                     void *context)
{
    if (entry == nullptr || entry->isLocked == 0)
        return UNLOCK_OK;
    const std::string folder = ResolvedFolder(entry->folderPath);
    const CatalogueFormat format = FormatOf(folder);
    if (format == CatalogueFormat::PlainManifestDb)
        return Fail(*entry, "unsupported: an encrypted backup of iOS 10.0 or 10.1 keeps its catalogue in a way "
                            "this program cannot read");
    PlistTree manifest(ReadPlistFile(folder + "Manifest.plist", kMostFactsPlistBytes), plist_free);
    KeyBag bag;
    if (!ParseKeyBag(DataValue(manifest.get(), "BackupKeyBag"), bag))
        return Fail(*entry, "damaged: the key bag in Manifest.plist cannot be read");
    auto keys = std::make_unique<BackupKeys>();
    const Progress report = [progress, context](double done) { return progress == nullptr || progress(done, context) != 0; };
    switch (keys->Unlock(bag, password != nullptr ? password : "", report)) {
    case BackupKeys::Result::WrongPassword:
        return UNLOCK_WRONG_PASSWORD;
    case BackupKeys::Result::Stopped:
        return UNLOCK_STOPPED;
    case BackupKeys::Result::Damaged:
        return Fail(*entry, "damaged: the key bag holds no key that the password opens");
    case BackupKeys::Result::Unlocked:
        break;
    }
    auto catalogue = std::make_unique<EncryptedCatalogue>(std::move(keys), std::make_unique<PrivateCopy>(true));
    if (!catalogue->Open(folder, format == CatalogueFormat::EncryptedManifestDb,
                         DataValue(manifest.get(), "ManifestKey")))
        return Fail(*entry, catalogue->Problem());
    delete entry->manifest;
    entry->manifest = catalogue.release();
    entry->isLocked = 0;
    SetCatalogueProblem(*entry, std::string());
    return UNLOCK_OK;
}

} // namespace br

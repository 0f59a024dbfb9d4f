/*
 * Fills a BackupEntry from the three property lists of a backup folder. Each reader loads its file
 * through ReadDict and returns early when there is no dictionary, leaving the entry's earlier
 * values alone. Strings are stored as malloc'd copies that the entry owns and FreeBackupList later
 * frees.
 */
#include "ib/backup_facts.h"

#include <cstring>
#include <memory>
#include <string>

#include "plist/plist_file.h"
#include "util/utils.h"

namespace br {
namespace {

// A file whose root is not a dictionary is dropped here, so callers need only test for null before
// looking up keys.
PlistTree ReadDict(const std::string &path)
{
    PlistTree root(ReadPlistFile(path, kMostFactsPlistBytes), plist_free);
    if (root && plist_get_node_type(root.get()) != PLIST_DICT)
        root.reset();
    return root;
}

// A string value as a malloc'd copy, or null when absent, of another type or
// holding a NUL.
char *StringValue(plist_t dict, const char *key)
{
    const std::optional<std::string> text = PlistText(dict != nullptr ? plist_dict_get_item(dict, key) : nullptr);
    return text ? strdup(text->c_str()) : nullptr;
}

// A missing key and a value of another type both read as false.
bool BoolValue(plist_t dict, const char *key)
{
    plist_t node = plist_dict_get_item(dict, key);
    std::uint8_t value = 0;
    if (node != nullptr && plist_get_node_type(node) == PLIST_BOOLEAN)
        plist_get_bool_val(node, &value);
    return value != 0;
}

// Unlike StringValue, this gives text even without a usable date: seconds stays 0 and is formatted
// as such. libplist counts dates from 2001, hence the offset to Unix time.
char *DateText(plist_t dict, const char *key)
{
    std::int64_t seconds = 0;
    plist_t node = plist_dict_get_item(dict, key);
    if (node != nullptr && plist_get_node_type(node) == PLIST_DATE) {
        std::int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // libplist gives INT32_MIN for a date it cannot convert (NaN, infinite).
        if (sec != INT32_MIN)
            seconds = sec + kMacEpochInUnixTime;
    }
    return strdup(FormatUnixTime(seconds).c_str());
}

// Overwrites the pointers without freeing them, so the entry must be fresh.
void ReadInfo(BackupEntry &entry, const std::string &folder)
{
    PlistTree info = ReadDict(folder + "Info.plist");
    if (!info)
        return;
    entry.deviceName = StringValue(info.get(), "Device Name");
    entry.lastBackupDate = DateText(info.get(), "Last Backup Date");
    entry.serialNumber = StringValue(info.get(), "Serial Number");
    entry.productVersion = StringValue(info.get(), "Product Version");
}

void ReadManifest(BackupEntry &entry, const std::string &folder)
{
    PlistTree manifest = ReadDict(folder + "Manifest.plist");
    if (!manifest)
        return;
    entry.isEncrypted = BoolValue(manifest.get(), "IsEncrypted");
    plist_t keyBag = plist_dict_get_item(manifest.get(), "BackupKeyBag");
    // Only the presence of a data value is noted; its contents are not parsed here.
    entry.hasKeyBag = keyBag != nullptr && plist_get_node_type(keyBag) == PLIST_DATA;
    plist_t lockdown = plist_dict_get_item(manifest.get(), "Lockdown");
    if (lockdown == nullptr || plist_get_node_type(lockdown) != PLIST_DICT)
        return;
    // The device's own version replaces the one from Info.plist, whose copy is freed first.
    // Without a string here the earlier one stays.
    if (char *version = StringValue(lockdown, "ProductVersion")) {
        std::free(entry.productVersion);
        entry.productVersion = version;
    }
}

void ReadStatus(BackupEntry &entry, const std::string &folder)
{
    // Three states: -1 when the file or its SnapshotState is missing, 1 for "finished", 0 for
    // another text.
    entry.isComplete = -1;
    PlistTree status = ReadDict(folder + "Status.plist");
    if (!status)
        return;
    std::unique_ptr<char, void (*)(void *)> state(StringValue(status.get(), "SnapshotState"), std::free);
    if (state)
        entry.isComplete = std::strcmp(state.get(), "finished") == 0;
}

} // namespace

// ReadInfo must come before ReadManifest: in the other order it would overwrite productVersion,
// losing the device's value and leaking its copy.
void ReadBackupFacts(BackupEntry &entry, const std::string &folder)
{
    ReadInfo(entry, folder);
    ReadManifest(entry, folder);
    ReadStatus(entry, folder);
}

} // namespace br

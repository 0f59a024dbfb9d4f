/*
** Lists the backup folders of the current user.  Every sub-folder of the
** backup root becomes an entry whatever it holds; what cannot be read shows
** as null facts or an empty catalogue, never as a missing entry.
*/
#include "ib/backup_list.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "ib/backup_root.h"
#include "kind/calendar/calendar.h"
#include "kind/call/call_history.h"
#include "kind/contact/contact.h"
#include "kind/note/note.h"
#include "kind/photo/photo.h"
#include "kind/recording/recording.h"
#include "kind/safari/history.h"
#include "kind/sms/sms.h"
#include "mbdb/mbdb.h"
#include "util/utils.h"

namespace br {
namespace {

// libplist counts dates from 2001-01-01 00:00:00 UTC.
const std::int64_t kPlistEpochInUnixTime = 978307200;

char *StringValue(plist_t dict, const char *key)
{
    plist_t node = plist_dict_get_item(dict, key);
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING)
        return nullptr;
    char *value = nullptr;
    plist_get_string_val(node, &value);
    return value;
}

char *DateText(plist_t dict, const char *key)
{
    std::int64_t seconds = 0;
    plist_t node = plist_dict_get_item(dict, key);
    if (node != nullptr && plist_get_node_type(node) == PLIST_DATE) {
        std::int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        seconds = sec + kPlistEpochInUnixTime;
    }
    return strdup(FormatUnixTime(seconds).c_str());
}

void ReadDeviceFacts(BackupEntry &entry)
{
    plist_t root = ReadPlistFile(std::string(entry.folderPath) + "Info.plist");
    if (root == nullptr)
        return;
    if (plist_get_node_type(root) == PLIST_DICT) {
        entry.deviceName = StringValue(root, "Device Name");
        entry.lastBackupDate = DateText(root, "Last Backup Date");
        entry.serialNumber = StringValue(root, "Serial Number");
    }
    plist_free(root);
}

BackupEntry *NewEntry(const std::string &folderPath)
{
    BackupEntry *entry = static_cast<BackupEntry *>(std::calloc(1, sizeof(BackupEntry)));
    entry->folderPath = strdup(folderPath.c_str());
    ReadDeviceFacts(*entry);
    entry->manifest = new Mbdb;
    entry->callHistory = new CallHistory;
    entry->sms = new Sms;
    entry->contact = new Contact;
    entry->callHistory->SetContact(entry->contact);
    entry->sms->SetContact(entry->contact);
    entry->calendar = new Calendar;
    entry->note = new Note;
    entry->photo = new Photo;
    entry->history = new History;
    entry->recording = new Recording;
    entry->manifest->Parse(folderPath);
    return entry;
}

} // namespace

BackupEntry *ListBackupsIn(const std::string &root)
{
    std::vector<std::string> names;
    if (root.empty() || !ListSubfolders(root, names))
        return nullptr;
    BackupEntry *head = nullptr;
    BackupEntry **tail = &head;
    for (const std::string &name : names) {
        *tail = NewEntry(root + name + "/");
        tail = &(*tail)->next;
    }
    return head;
}

BackupEntry *ListBackups()
{
    return ListBackupsIn(BackupRoot());
}

void FreeBackupList(BackupEntry *first)
{
    while (first != nullptr) {
        BackupEntry *next = first->next;
        std::free(first->lastBackupDate);
        VelSafeDelete(first->manifest);
        VelSafeDelete(first->callHistory);
        VelSafeDelete(first->contact);
        VelSafeDelete(first->sms);
        VelSafeDelete(first->note);
        VelSafeDelete(first->history);
        VelSafeDelete(first->calendar);
        VelSafeDelete(first->recording);
        VelSafeDelete(first->photo);
        std::free(first->folderPath);
        std::free(first->deviceName);
        std::free(first->serialNumber);
        std::free(first);
        first = next;
    }
}

plist_t ScanKind(BackupEntry *entry, KindSelector kind)
{
    if (entry == nullptr)
        return nullptr;
    // Codes 5 and 6 share the calendar scanner, 8 and 9 the photo scanner:
    // the flag picks the subset.
    struct Dispatch {
        Kind *scanner;
        std::int32_t flag;
    };
    const Dispatch table[] = {
        {entry->callHistory, 0}, {entry->contact, 0},  {entry->sms, 0},
        {entry->note, 0},        {entry->history, 0},  {entry->calendar, 1},
        {entry->calendar, 0},    {entry->recording, 0}, {entry->photo, 1},
        {entry->photo, 0},
    };
    if (kind < 0 || kind >= static_cast<KindSelector>(sizeof table / sizeof table[0]))
        return nullptr;
    return VelCheck(table[kind].scanner)->Scan(entry->manifest, table[kind].flag);
}

} // namespace br

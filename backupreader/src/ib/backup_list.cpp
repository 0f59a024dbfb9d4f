/*
** Lists the backup folders of the current user.  Every sub-folder of the
** backup root becomes an entry whatever it holds; what cannot be read shows
** as null facts or an empty catalogue, never as a missing entry.
*/
#include "ib/backup_list.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <vector>

#include "catalogue/open_catalogue.h"
#include "ib/backup_facts.h"
#include "ib/backup_root.h"
#include "kind/calendar/calendar.h"
#include "kind/call/call_history.h"
#include "kind/contact/contact.h"
#include "kind/kind_table.h"
#include "kind/note/note.h"
#include "kind/photo/photo.h"
#include "kind/recording/recording.h"
#include "kind/safari/history.h"
#include "kind/sms/sms.h"
#include "kind/voicemail/voicemail.h"
#include "kind/whatsapp/whatsapp.h"
#include "result/visitor_sink.h"
#include "util/regular_file.h"

namespace br {

// The entry owns the text as a malloc'd copy, and a null field stands for no problem.
void SetCatalogueProblem(BackupEntry &entry, const std::string &problem)
{
    std::free(entry.catalogueProblem);
    entry.catalogueProblem = problem.empty() ? nullptr : strdup(problem.c_str());
}

namespace {

const char *const kBackupFiles[] = {"Info.plist", "Manifest.plist", "Manifest.db", "Manifest.mbdb"};

BackupEntry *NewEntry(const std::string &folderPath)
{
    BackupEntry *entry = static_cast<BackupEntry *>(std::calloc(1, sizeof(BackupEntry)));
    // The entry keeps the name it was listed by; its files are read by the
    // resolved path, below which no link is followed.
    entry->folderPath = strdup(folderPath.c_str());
    const std::string folder = ResolvedFolder(folderPath);
    ReadBackupFacts(*entry, folder);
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
    entry->whatsapp = new WhatsApp;
    entry->whatsapp->SetContact(entry->contact);
    entry->voicemail = new Voicemail;
    entry->voicemail->SetContact(entry->contact);
    entry->isLocked = entry->isEncrypted != 0;
    entry->deletedItems = BR_DELETED_RECENTLY;
    SetCatalogueProblem(*entry, ForeseenProblem(folder, entry->isEncrypted != 0));
    return entry;
}

// An existing slash is kept, so "/a" and "/a/" both give "/a/"; an empty string gives "/".
std::string WithSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

std::string ResolvedFolder(const std::string &folder)
{
    return WithSlash(ResolvedPath(folder));
}

bool IsBackupFolder(const std::string &folder)
{
    for (const char *name : kBackupFiles)
        if (IsRegularBelow(folder, name))
            return true;
    return false;
}

std::string BackupFolderProblem(const std::string &folder)
{
    const std::string notFolder = WhyNotAFolder(folder);
    if (notFolder == "permission denied")
        return "permission denied: " + folder;
    if (!notFolder.empty())
        return notFolder;
    // Without them an encrypted backup would read as a plain one.
    for (const char *name : {"Info.plist", "Manifest.plist"})
        if (WhyUnreadable(folder + name) == "permission denied")
            return "permission denied: " + folder + name;
    return IsBackupFolder(folder) ? "" : "not a backup folder (no Info.plist, Manifest.db or Manifest.mbdb)";
}

// root and name are joined without a separator, hence the need for the trailing slash on root. The
// result is also null when backupsOnly filters out every folder.
BackupEntry *ListBackupsIn(const std::string &root, bool backupsOnly)
{
    std::vector<std::string> names;
    if (root.empty() || !ListSubfolders(root, names))
        return nullptr;
    BackupEntry *head = nullptr;
    // tail points at the link to fill next: first head, then the next field of the newest entry.
    // Appending this way keeps the sorted order of names.
    BackupEntry **tail = &head;
    for (const std::string &name : names) {
        if (backupsOnly && !IsBackupFolder(root + name + "/"))
            continue;
        *tail = NewEntry(root + name + "/");
        tail = &(*tail)->next;
    }
    return head;
}

// name must be a single path component: "..", "." or "a/b" would lead to something other than a
// direct sub-folder of root. stat follows links, as the listing does, so a linked folder is found
// too.
BackupEntry *ListBackupNamed(const std::string &root, const std::string &name)
{
    struct stat status;
    if (root.empty() || name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        stat((root + name).c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return nullptr;
    return NewEntry(root + name + "/");
}

Catalogue &EntryCatalogue(BackupEntry &entry)
{
    // Only the first call opens the catalogue; later ones return the same object. release() hands
    // it to the entry, and FreeBackupList deletes it.
    if (entry.manifest == nullptr) {
        const std::string folder = ResolvedFolder(entry.folderPath);
        entry.manifest = OpenCatalogue(folder, entry.isEncrypted != 0).release();
        SetCatalogueProblem(entry, entry.manifest->Problem());
    }
    return *entry.manifest;
}

// A folder that is itself a backup gives a list of one, and its sub-folders are not looked at.
// Otherwise plain folders are filtered out, unlike in ListBackups, which shows each sub-folder.
BackupEntry *ListBackupsInFolder(const char *folder)
{
    if (folder == nullptr || *folder == '\0')
        return nullptr;
    const std::string path = WithSlash(folder);
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return nullptr;
    return IsBackupFolder(path) ? NewEntry(path) : ListBackupsIn(path, true);
}

BackupEntry *ListBackups()
{
    return ListBackupsIn(BackupRoot());
}

// Frees the whole chain, so a pointer to any entry in it is dead afterwards. Null is an empty
// list.
void FreeBackupList(BackupEntry *first)
{
    while (first != nullptr) {
        // Read before the entry is freed, as the link lies inside it.
        BackupEntry *next = first->next;
        // Two codes may share a scanner: free each once.
        std::set<Kind *> scanners;
        // Scanners are found through kKinds alone, so one created in NewEntry without a row in
        // that table would leak.
        for (const KindInfo &kind : kKinds)
            scanners.insert(kind.scanner(*first));
        for (Kind *scanner : scanners)
            delete scanner;
        // Objects made with new are deleted, while the strings and the entry itself come from
        // strdup and calloc and go back through free.
        delete first->manifest;
        std::free(first->lastBackupDate);
        std::free(first->folderPath);
        std::free(first->deviceName);
        std::free(first->serialNumber);
        std::free(first->productVersion);
        std::free(first->catalogueProblem);
        std::free(first);
        first = next;
    }
}

// Null for a null entry or an unknown code. The first scan of an entry may also open its
// catalogue, and so take longer than later ones.
plist_t ScanKind(BackupEntry *entry, KindSelector code)
{
    const KindInfo *kind = FindKind(code);
    if (entry == nullptr || kind == nullptr)
        return nullptr;
    Kind *scanner = VelCheck(kind->scanner(*entry));
    // Passed on before each scan, so a changed deletedItems takes effect at the next one.
    scanner->SetDeletedItems(entry->deletedItems);
    return scanner->Scan(&EntryCatalogue(*entry), kind->flag);
}

// Follows the same steps as ScanKind, but the result goes into sink; the bool comes from the
// scanner's ScanTo.
bool ScanKindTo(BackupEntry *entry, KindSelector code, ResultSink &sink)
{
    const KindInfo *kind = FindKind(code);
    if (entry == nullptr || kind == nullptr)
        return false;
    Kind *scanner = VelCheck(kind->scanner(*entry));
    scanner->SetDeletedItems(entry->deletedItems);
    return scanner->ScanTo(&EntryCatalogue(*entry), kind->flag, sink);
}

// Adapts the caller's visitor and context to a ResultSink that lives only for this call, then uses
// the overload above. 0 covers a null visitor as well as a failed scan.
int32_t ScanKindTo(BackupEntry *entry, KindSelector kind, const ScanVisitor *visitor, void *context)
{
    if (visitor == nullptr)
        return 0;
    VisitorSink sink(*visitor, context);
    return ScanKindTo(entry, kind, sink) ? 1 : 0;
}

// Gives 0 when the entry's catalogue is not open yet, rather than opening it here.
int32_t PrepareFile(BackupEntry *entry, const char *path)
{
    // The paths to prepare come from scans, which read the catalogue.
    return entry != nullptr && entry->manifest != nullptr && path != nullptr && *path != '\0' &&
                   entry->manifest->Prepare(path)
               ? 1
               : 0;
}

} // namespace br

/*
** The binding: lists the backups and turns each scanner result into display
** records as the reader hands it over.  The reader runs one call at a time,
** so all scans of a device run in one task.
*/
#include "domain/domain_ib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <wx/event.h>
#include <wx/image.h>
#include <wx/log.h>

#include "app/file_util.h"
#include "app/image_util.h"
#include "app/user_settings.h"
#include "backupreader.h"
#include "domain/value_relay.h"

namespace {

// The single reader instance behind the static methods. It stays null before CreateService and
// after FreeService, and most entry points test for that.
RecoveryService *service = nullptr;
std::vector<BackupEntry *> lists; // every list the service gave, freed with it

// Appends one new Device per entry of the linked list. Each Device keeps a pointer into the list
// instead of a copy, so the list must outlive it. A null list adds nothing.
void AddDevices(BackupEntry *list, std::vector<Device *> &devices)
{
    for (BackupEntry *entry = list; entry != nullptr; entry = entry->next) {
        Device *device = new Device;
        device->entry = entry;
        device->deviceName = wxString::FromUTF8(entry->deviceName);
        device->lastBackupDate = wxString::FromUTF8(entry->lastBackupDate);
        device->serialNumber = wxString::FromUTF8(entry->serialNumber);
        device->encrypted = entry->isEncrypted != 0;
        device->locked = entry->isLocked != 0;
        device->unfinished = entry->isComplete == 0;
        // Has to follow the assignment of locked, which ReadCatalogueState reads to tell a locked
        // backup from a damaged one.
        DomainIB::ReadCatalogueState(device);
        // Takes the name of the folder that holds the backup, not of the backup itself:
        // "/data/Backups/abc" is cut to "/data/Backups" and then gives "Backups".
        const wxString folder = wxString::FromUTF8(entry->folderPath).BeforeLast('/');
        device->folderName = folder.AfterLast('/');
        devices.push_back(device);
    }
}

void Queue(wxEvtHandler *target, int id, RecordList *records)
{
    // The event id carries the kind. wxQueueEvent takes over the event but knows nothing of the
    // records, whose address travels as a plain number, so from here on the handler has to free
    // them.
    wxThreadEvent *event = new wxThreadEvent(wxEVT_THREAD, id);
    event->SetExtraLong(reinterpret_cast<long>(records));
    wxQueueEvent(target, event);
}

} // namespace

const int DomainIB::kScanOrder[kKindCount] = {KIND_CALL_HISTORY, KIND_NOTES,    KIND_SAFARI,   KIND_CALENDAR,
                                              KIND_REMINDERS,    KIND_CONTACTS, KIND_MESSAGES, KIND_WHATSAPP,
                                              KIND_VOICEMAIL,    KIND_VOICE_MEMOS, KIND_CAMERA_ROLL, KIND_PHOTOS};

void DomainIB::CreateService()
{
    service = CreateDataRecoveryService();
}

// Device entries point into the lists released here, so no Device may be asked for its entry
// afterwards. The lists go first because freeing them needs the service.
void DomainIB::FreeService()
{
    if (service != nullptr)
        for (BackupEntry *list : lists)
            service->FreeBackupList(list);
    lists.clear();
    FreeiDeviceBackupService(service);
    service = nullptr;
}

// Asks the service for its own list first, then goes through the user's folders. The devices found
// so far are passed along, so a backup reachable by two routes appears once, under the first.
std::vector<Device *> DomainIB::ListDevices()
{
    std::vector<Device *> devices;
    if (service == nullptr)
        return devices;
    lists.push_back(service->ListBackups());
    AddDevices(lists.back(), devices);
    for (const wxString &folder : UserSettings::BackupFolders()) {
        std::vector<Device *> more = ListFolder(folder, devices);
        devices.insert(devices.end(), more.begin(), more.end());
    }
    return devices;
}

// Returns only devices whose folder path is neither in known nor already taken from this folder.
// The caller owns them and adds them to its own list.
std::vector<Device *> DomainIB::ListFolder(const wxString &folder, const std::vector<Device *> &known)
{
    std::vector<Device *> devices;
    if (service == nullptr)
        return devices;
    lists.push_back(service->ListBackupsIn(folder.utf8_str()));
    std::vector<Device *> found;
    AddDevices(lists.back(), found);
    // Dropping a duplicate deletes only the Device. Its entry belongs to the list, which stays in
    // lists until FreeService.
    for (Device *device : found) {
        auto same = [device](const Device *other) {
            return std::strcmp(other->entry->folderPath, device->entry->folderPath) == 0;
        };
        if (std::any_of(known.begin(), known.end(), same) || std::any_of(devices.begin(), devices.end(), same))
            delete device;
        else
            devices.push_back(device);
    }
    return devices;
}

// Runs the service's unlock and returns its result code. A device that isn't locked counts as
// success without the password being looked at.
int DomainIB::Unlock(Device *device, const wxString &password, const std::function<bool(double)> &progress)
{
    if (service == nullptr || !VelCheck(device)->locked)
        return UNLOCK_OK;
    std::string secret = password.ToStdString(wxConvUTF8);
    // The service takes a plain function and a context pointer, so the lambda captures nothing and
    // gets progress back through the context. It returns 1 to go on and 0 to stop; an empty
    // progress function always goes on.
    auto report = [](double done, void *context) {
        const auto &progress = *static_cast<const std::function<bool(double)> *>(context);
        return !progress || progress(done) ? 1 : 0;
    };
    const int result = service->UnlockBackup(device->entry, secret.c_str(), report,
                                             const_cast<std::function<bool(double)> *>(&progress));
    // The password goes no further than this frame.
    volatile char *bytes = secret.data();
    // Writing through a volatile pointer keeps the compiler from dropping these stores, which
    // nothing reads before the string is destroyed.
    for (std::size_t i = 0; i < secret.size(); ++i)
        bytes[i] = 0;
    // Read back from the entry whatever the result was, so the flag follows the reader's state and
    // not the return code.
    device->locked = device->entry->isLocked != 0;
    return result;
}

bool DomainIB::PrepareFile(const Device *device, const wxString &path)
{
    // Without a backup behind it the path is an ordinary file.
    if (service == nullptr || device == nullptr || device->entry == nullptr)
        return true;
    return service->PrepareFile(device->entry, path.ToStdString(wxConvUTF8).c_str()) != 0;
}

wxString DomainIB::UnlockProblem(const Device *device)
{
    return wxString::FromUTF8(VelCheck(device)->entry->catalogueProblem);
}

void DomainIB::ReadCatalogueState(Device *device)
{
    // The problem texts begin with their kind ("no catalogue: …",
    // "encrypted: …", "damaged: …", "permission denied: …"); a locked
    // backup is not damaged, nor is one this user may not read.
    const BackupEntry *entry = VelCheck(device)->entry;
    const std::string problem = entry->catalogueProblem != nullptr ? entry->catalogueProblem : "";
    device->empty = problem.rfind("no catalogue", 0) == 0;
    device->unreadable = problem.rfind("permission denied", 0) == 0;
    device->damaged = !problem.empty() && !device->empty && !device->unreadable && !device->locked;
}

void DomainIB::ScanAllKinds(TaskRecord *record)
{
    std::unique_ptr<TaskRecord> own(record);
    // The records of one category are made on a thread of their own while
    // the reader goes on to the next.
    ValueRelay relay;
    std::thread building([&relay, target = record->target] {
        relay.Build([target](int kind, RecordList *records) {
            // While the program closes, records go nowhere.
            if (!TaskThread::Stopping()) {
                Queue(target, kind, records);
                return;
            }
            for (VelBase *made : *records)
                delete made;
            delete records;
        });
    });
    BackupEntry *entry = VelCheck(record->device)->entry;
    entry->deletedItems = record->device->withDeleted ? BR_DELETED_ALL : BR_DELETED_NONE;
    for (int kind : kScanOrder) {
        if (TaskThread::Stopping())
            break;
        relay.Begin(kind);
        const bool given = service->ScanKindTo(entry, kind, &ValueRelay::kVisitor, &relay) != 0;
        // Known before the records arrive: the count's label says it.
        if (kind == KIND_WHATSAPP)
            record->device->whatsAppElsewhere = service->WhatsAppChatsElsewhere(entry) != 0;
        if (kind == KIND_VOICEMAIL)
            record->device->noVoicemail = !given;
        relay.Finish();
    }
    relay.Close();
    building.join();
}

wxSize DomainIB::ThumbnailSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return wxSize(1, 1);
    // Inside 100 x 100, the proportions kept; a smaller picture keeps its size.
    if (width <= 100 && height <= 100)
        return wxSize(width, height);
    const long long w = width, h = height;
    const wxSize size = w >= h ? wxSize(100, static_cast<int>(h * 100 / w)) : wxSize(static_cast<int>(w * 100 / h), 100);
    return wxSize(std::max(1, size.x), std::max(1, size.y));
}

/*
** The binding turns each scanner result into display records.  The reader
** runs one call at a time, so all scans of a device run in one task.
*/
#include "domain/domain_ib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <wx/event.h>
#include <wx/image.h>
#include <wx/log.h>

#include "app/file_util.h"
#include "app/image_util.h"
#include "app/user_settings.h"
#include "backupreader.h"
#include "domain/note_text.h"

namespace {

RecoveryService *service = nullptr;
std::vector<BackupEntry *> lists; // every list the service gave, freed with it

wxString NodeText(plist_t dict, const char *key)
{
    plist_t node = dict != nullptr ? plist_dict_get_item(dict, key) : nullptr;
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING)
        return wxString();
    std::uint64_t length = 0;
    const char *text = plist_get_string_ptr(node, &length);
    return text != nullptr ? wxString::FromUTF8(text, static_cast<std::size_t>(length)) : wxString();
}

std::uint64_t NodeInteger(plist_t dict, const char *key)
{
    plist_t node = plist_dict_get_item(dict, key);
    std::uint64_t value = 0;
    if (node != nullptr && plist_get_node_type(node) == PLIST_UINT)
        plist_get_uint_val(node, &value);
    return value;
}

void FillContact(Contact &contact, plist_t dict)
{
    contact.name = NodeText(dict, "name");
    contact.organization = NodeText(dict, "organization");
    contact.department = NodeText(dict, "department");
    contact.note = NodeText(dict, "note");
    contact.birthday = NodeText(dict, "birthday");
    contact.jobTitle = NodeText(dict, "jobTitle");
    contact.nickName = NodeText(dict, "nickName");
    contact.creationDate = NodeText(dict, "creationDate");
    // Each pair is a one-entry dictionary, so a label may repeat.
    plist_t properties = plist_dict_get_item(dict, "properties");
    if (properties == nullptr || plist_get_node_type(properties) != PLIST_ARRAY)
        return;
    for (std::uint32_t i = 0; i < plist_array_get_size(properties); ++i) {
        plist_t pair = plist_array_get_item(properties, i);
        if (plist_get_node_type(pair) != PLIST_DICT || plist_dict_get_size(pair) == 0)
            continue;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(pair, &iter);
        char *key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(pair, iter, &key, &value);
        std::free(iter);
        std::unique_ptr<char, void (*)(void *)> ownKey(key, std::free);
        if (key == nullptr)
            continue;
        // A value saved without a label has the key "": it is kept, its label empty.
        contact.properties.emplace_back(wxString::FromUTF8(key), NodeText(pair, key));
    }
}

// The attachments a message's dictionary lists, if any.
std::vector<Attachment> Attachments(plist_t item)
{
    std::vector<Attachment> attachments;
    plist_t list = plist_dict_get_item(item, "attachments");
    if (list == nullptr || plist_get_node_type(list) != PLIST_ARRAY)
        return attachments;
    for (std::uint32_t i = 0; i < plist_array_get_size(list); ++i) {
        plist_t dict = plist_array_get_item(list, i);
        if (plist_get_node_type(dict) != PLIST_DICT)
            continue;
        attachments.push_back({NodeText(dict, "name"), NodeText(dict, "mime"), NodeText(dict, "path"),
                               NodeInteger(dict, "size")});
    }
    return attachments;
}

// A message's text without the placeholders (U+FFFC) that stand for its attachments in the text.
wxString WithoutPlaceholders(wxString text)
{
    if (text.Replace(wxUniChar(0xFFFC), wxString()) > 0)
        text.Trim(true).Trim(false);
    return text;
}

void FillSms(Sms &sms, plist_t dict)
{
    sms.phone = NodeText(dict, "phone");
    sms.another = NodeText(dict, "another");
    plist_t messages = plist_dict_get_item(dict, "message");
    if (messages == nullptr || plist_get_node_type(messages) != PLIST_ARRAY)
        return;
    for (std::uint32_t i = 0; i < plist_array_get_size(messages); ++i) {
        plist_t item = plist_array_get_item(messages, i);
        Message *message = new Message;
        sms.messages.push_back(message);
        message->country = NodeText(item, "country");
        message->service = NodeText(item, "service");
        message->text = WithoutPlaceholders(NodeText(item, "text"));
        message->date = NodeText(item, "date");
        message->type = NodeInteger(item, "type");
        message->attachments = Attachments(item);
    }
}

VelBase *NewRecord(int kind, plist_t dict)
{
    switch (kind) {
    case KIND_CALL_HISTORY: {
        CallHistory *call = new CallHistory;
        call->name = NodeText(dict, "name");
        call->address = NodeText(dict, "address");
        call->date = NodeText(dict, "date");
        call->type = NodeText(dict, "type");
        call->duration = NodeText(dict, "duration");
        call->service = NodeText(dict, "service");
        return call;
    }
    case KIND_CONTACTS: {
        Contact *contact = new Contact;
        FillContact(*contact, dict);
        return contact;
    }
    case KIND_MESSAGES: {
        Sms *sms = new Sms;
        FillSms(*sms, dict);
        return sms;
    }
    case KIND_NOTES: {
        Note *note = new Note;
        note->create_date = NodeText(dict, "create_date");
        note->title = NodeText(dict, "title");
        note->body = NoteText(NodeText(dict, "body"));
        return note;
    }
    case KIND_SAFARI: {
        SafariHistory *entry = new SafariHistory;
        entry->title = NodeText(dict, "title");
        entry->type = NodeText(dict, "type");
        entry->url = NodeText(dict, "url");
        return entry;
    }
    case KIND_CALENDAR:
    case KIND_REMINDERS: {
        Calendar *item = new Calendar;
        item->title = NodeText(dict, "title");
        item->location = NodeText(dict, "location");
        item->description = NodeText(dict, "description");
        item->url = NodeText(dict, "url");
        item->start_date = NodeText(dict, "start_date");
        item->end_date = NodeText(dict, "end_date");
        item->area = NodeText(dict, "area");
        item->all_day = NodeText(dict, "all_day");
        item->status = NodeText(dict, "status");
        return item;
    }
    case KIND_VOICE_MEMOS: {
        VoiceMemos *memo = new VoiceMemos;
        memo->date = NodeText(dict, "date");
        memo->duration = NodeText(dict, "duration");
        memo->name = NodeText(dict, "name");
        memo->file_name = NodeText(dict, "file_name");
        memo->path = NodeText(dict, "path");
        memo->size = FileUtil::FormatSize(NodeInteger(dict, "size"));
        return memo;
    }
    default: {
        Photo *photo = new Photo;
        photo->file_name = NodeText(dict, "file_name");
        photo->path = NodeText(dict, "path");
        photo->size = FileUtil::FormatSize(NodeInteger(dict, "size"));
        return photo;
    }
    }
}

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
        // The problem texts begin with their kind ("no catalogue: …",
        // "encrypted: …", "damaged: …"); a locked backup is not damaged.
        const std::string problem = entry->catalogueProblem != nullptr ? entry->catalogueProblem : "";
        device->empty = problem.rfind("no catalogue", 0) == 0;
        device->damaged = !problem.empty() && !device->empty && !device->locked;
        const wxString folder = wxString::FromUTF8(entry->folderPath).BeforeLast('/');
        device->folderName = folder.AfterLast('/');
        devices.push_back(device);
    }
}

void Queue(wxEvtHandler *target, int id, RecordList *records)
{
    wxThreadEvent *event = new wxThreadEvent(wxEVT_THREAD, id);
    event->SetExtraLong(reinterpret_cast<long>(records));
    wxQueueEvent(target, event);
}

} // namespace

const int DomainIB::kScanOrder[kKindCount] = {KIND_CALL_HISTORY, KIND_NOTES,    KIND_SAFARI,   KIND_CALENDAR,
                                              KIND_REMINDERS,    KIND_CONTACTS, KIND_MESSAGES, KIND_VOICE_MEMOS,
                                              KIND_CAMERA_ROLL,  KIND_PHOTOS};

void DomainIB::CreateService()
{
    service = CreateDataRecoveryService();
}

void DomainIB::FreeService()
{
    if (service != nullptr)
        for (BackupEntry *list : lists)
            service->FreeBackupList(list);
    lists.clear();
    FreeiDeviceBackupService(service);
    service = nullptr;
}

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

std::vector<Device *> DomainIB::ListFolder(const wxString &folder, const std::vector<Device *> &known)
{
    std::vector<Device *> devices;
    if (service == nullptr)
        return devices;
    lists.push_back(service->ListBackupsIn(folder.utf8_str()));
    std::vector<Device *> found;
    AddDevices(lists.back(), found);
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

int DomainIB::Unlock(Device *device, const wxString &password, const std::function<bool(double)> &progress)
{
    if (service == nullptr || !VelCheck(device)->locked)
        return UNLOCK_OK;
    std::string secret = password.ToStdString(wxConvUTF8);
    auto report = [](double done, void *context) {
        const auto &progress = *static_cast<const std::function<bool(double)> *>(context);
        return !progress || progress(done) ? 1 : 0;
    };
    const int result = service->UnlockBackup(device->entry, secret.c_str(), report,
                                             const_cast<std::function<bool(double)> *>(&progress));
    // The password goes no further than this frame.
    volatile char *bytes = secret.data();
    for (std::size_t i = 0; i < secret.size(); ++i)
        bytes[i] = 0;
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

RecordList *DomainIB::ToRecords(int kind, plist_t result)
{
    RecordList *records = new RecordList;
    if (result == nullptr || plist_get_node_type(result) != PLIST_ARRAY)
        return records;
    for (std::uint32_t i = 0; i < plist_array_get_size(result); ++i) {
        plist_t dict = plist_array_get_item(result, i);
        if (plist_get_node_type(dict) == PLIST_DICT)
            records->push_back(NewRecord(kind, dict));
    }
    return records;
}

void DomainIB::ScanAllKinds(TaskRecord *record)
{
    std::unique_ptr<TaskRecord> own(record);
    for (int kind : kScanOrder) {
        if (TaskThread::Stopping())
            return;
        plist_t result = service->ScanKind(VelCheck(record->device)->entry, kind);
        RecordList *records = ToRecords(kind, result);
        plist_free(result);
        Queue(record->target, kind, records);
    }
}

wxSize DomainIB::ThumbnailSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return wxSize(1, 1);
    wxSize size;
    if (height / 100 == 0) {
        // Smaller than the rule can divide by: fit inside 100 x 100.
        size = width <= 100 ? wxSize(width, height) : wxSize(100, height * 100 / width);
    } else if (width / (height / 100) > 100) {
        size = wxSize(100, height / (width / 100));
    } else {
        size = wxSize(width / (height / 100), 100);
    }
    return wxSize(std::max(1, size.x), std::max(1, size.y));
}

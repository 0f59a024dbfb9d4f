#include "kind/kind_table.h"

#include "kind/calendar/calendar.h"
#include "kind/call/call_history.h"
#include "kind/contact/contact.h"
#include "kind/note/note.h"
#include "kind/photo/photo.h"
#include "kind/recording/recording.h"
#include "kind/safari/history.h"
#include "kind/sms/sms.h"
#include "kind/voicemail/voicemail.h"
#include "kind/whatsapp/whatsapp.h"

namespace br {

// Calendar and reminders share the calendar scanner, camera roll and photos
// the photo scanner: the flag picks the subset.
const KindInfo kKinds[12] = {
    {KIND_CALL_HISTORY, "calls", [](const BackupEntry &e) -> Kind * { return e.callHistory; }, 0},
    {KIND_CONTACTS, "contacts", [](const BackupEntry &e) -> Kind * { return e.contact; }, 0},
    {KIND_MESSAGES, "messages", [](const BackupEntry &e) -> Kind * { return e.sms; }, 0},
    {KIND_NOTES, "notes", [](const BackupEntry &e) -> Kind * { return e.note; }, 0},
    {KIND_SAFARI, "safari", [](const BackupEntry &e) -> Kind * { return e.history; }, 0},
    {KIND_CALENDAR, "calendar", [](const BackupEntry &e) -> Kind * { return e.calendar; }, 1},
    {KIND_REMINDERS, "reminders", [](const BackupEntry &e) -> Kind * { return e.calendar; }, 0},
    {KIND_VOICE_MEMOS, "voicememos", [](const BackupEntry &e) -> Kind * { return e.recording; }, 0},
    {KIND_CAMERA_ROLL, "cameraroll", [](const BackupEntry &e) -> Kind * { return e.photo; }, 1},
    {KIND_PHOTOS, "photos", [](const BackupEntry &e) -> Kind * { return e.photo; }, 0},
    {KIND_WHATSAPP, "whatsapp", [](const BackupEntry &e) -> Kind * { return e.whatsapp; }, 0},
    {KIND_VOICEMAIL, "voicemail", [](const BackupEntry &e) -> Kind * { return e.voicemail; }, 0},
};

const KindInfo *FindKind(KindSelector code)
{
    for (const KindInfo &kind : kKinds)
        if (kind.code == code)
            return &kind;
    return nullptr;
}

const KindInfo *FindKind(const std::string &text)
{
    // The match is exact and case-sensitive: "calls" is found, "Calls" is not, and a code written
    // with a leading zero matches nothing.
    for (const KindInfo &kind : kKinds)
        if (text == kind.name || text == std::to_string(kind.code))
            return &kind;
    return nullptr;
}

} // namespace br

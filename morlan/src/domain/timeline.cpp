#include "domain/timeline.h"

#include <algorithm>
#include <wx/translation.h>

#include "base/local_zone.h"
#include "domain/kind_obj.h"

namespace {

template <class Record> const Record &At(const Device &device, const TimelineEvent &event)
{
    return *static_cast<const Record *>((*device.results[event.kind])[event.record]);
}

void Add(std::vector<TimelineEvent> &events, const std::string &date, int kind, std::size_t record,
         std::size_t message = 0)
{
    const std::optional<std::time_t> moment = LocalTextMoment(date);
    if (moment && *moment != 0)
        events.push_back({*moment, static_cast<std::uint32_t>(record), static_cast<std::uint32_t>(message),
                          static_cast<std::uint8_t>(kind)});
}

wxString WithNumber(const wxString &name, const wxString &number)
{
    return name.empty() || number.empty() || name == number ? (name.empty() ? number : name)
                                                           : name + " (" + number + ")";
}

wxString FirstLine(const wxString &text)
{
    return text.BeforeFirst('\n');
}

} // namespace

std::vector<TimelineEvent> CollectTimeline(const Device &device)
{
    std::vector<TimelineEvent> events;
    for (int kind = 0; kind < kKindCount; ++kind) {
        const RecordList *records = device.results[kind];
        for (std::size_t i = 0; records != nullptr && i < records->size(); ++i) {
            const VelBase *record = (*records)[i];
            switch (kind) {
            case KIND_CALL_HISTORY:
                Add(events, static_cast<const CallHistory *>(record)->date.ToStdString(wxConvUTF8), kind, i);
                break;
            case KIND_MESSAGES:
            case KIND_WHATSAPP: {
                const auto &messages = static_cast<const Sms *>(record)->messages;
                for (std::size_t m = 0; m < messages.size(); ++m)
                    Add(events, messages[m]->date, kind, i, m);
                break;
            }
            case KIND_NOTES:
                Add(events, static_cast<const Note *>(record)->create_date.ToStdString(wxConvUTF8), kind, i);
                break;
            case KIND_CALENDAR:
            case KIND_REMINDERS: {
                const Calendar *item = static_cast<const Calendar *>(record);
                // The birthday calendar's items are all-day and in no zone: birthdays are no events.
                if (kind == KIND_CALENDAR || item->all_day != "YES" || !item->area.empty())
                    Add(events, item->start_date.ToStdString(wxConvUTF8), kind, i);
                break;
            }
            case KIND_VOICE_MEMOS:
                Add(events, static_cast<const VoiceMemos *>(record)->date.ToStdString(wxConvUTF8), kind, i);
                break;
            case KIND_VOICEMAIL:
                Add(events, static_cast<const Voicemail *>(record)->date.ToStdString(wxConvUTF8), kind, i);
                break;
            default:
                break;
            }
        }
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const TimelineEvent &a, const TimelineEvent &b) { return a.moment < b.moment; });
    return events;
}

wxString EventMeaning(const Device &device, const TimelineEvent &event)
{
    switch (event.kind) {
    case KIND_CALL_HISTORY:
        return _("Call started");
    case KIND_MESSAGES:
    case KIND_WHATSAPP: {
        const Message &message = *At<Sms>(device, event).messages[event.message];
        return !message.sideKnown ? _("Message") : message.type != 0 ? _("Message sent") : _("Message received");
    }
    case KIND_NOTES:
        return _("Note created");
    case KIND_CALENDAR:
        return _("Event started");
    case KIND_REMINDERS:
        return _("Reminder due");
    case KIND_VOICE_MEMOS:
        return _("Memo recorded");
    default:
        return _("Voicemail left");
    }
}

wxString EventPerson(const Device &device, const TimelineEvent &event)
{
    switch (event.kind) {
    case KIND_CALL_HISTORY: {
        const CallHistory &call = At<CallHistory>(device, event);
        return WithNumber(call.name, call.address);
    }
    case KIND_MESSAGES:
    case KIND_WHATSAPP: {
        const Sms &conversation = At<Sms>(device, event);
        const Message &message = *conversation.messages[event.message];
        return !message.sender.empty() ? wxString::FromUTF8(message.sender)
                                       : WithNumber(conversation.another, conversation.phone);
    }
    case KIND_VOICEMAIL: {
        const Voicemail &message = At<Voicemail>(device, event);
        return WithNumber(message.name, message.sender);
    }
    default:
        return wxString();
    }
}

wxString EventSummary(const Device &device, const TimelineEvent &event)
{
    switch (event.kind) {
    case KIND_CALL_HISTORY: {
        const CallHistory &call = At<CallHistory>(device, event);
        return call.type + ", " + call.duration + " (" + call.service + ")";
    }
    case KIND_MESSAGES:
    case KIND_WHATSAPP: {
        const Message &message = *At<Sms>(device, event).messages[event.message];
        if (!message.text.empty())
            return FirstLine(wxString::FromUTF8(message.text));
        wxString names;
        for (const Attachment &attachment : message.attachments)
            names += (names.empty() ? "" : ", ") + attachment.name;
        return names.empty() ? wxString::FromUTF8(message.kind) : names;
    }
    case KIND_NOTES:
        return At<Note>(device, event).title;
    case KIND_CALENDAR:
    case KIND_REMINDERS:
        return At<Calendar>(device, event).title;
    case KIND_VOICE_MEMOS: {
        const VoiceMemos &memo = At<VoiceMemos>(device, event);
        return (memo.name.empty() ? memo.file_name : memo.name) + ", " + memo.duration;
    }
    default: {
        const Voicemail &message = At<Voicemail>(device, event);
        return message.transcript.empty() ? _("Voicemail") + ", " + message.duration : FirstLine(message.transcript);
    }
    }
}

bool EventDeleted(const Device &device, const TimelineEvent &event)
{
    switch (event.kind) {
    case KIND_CALL_HISTORY:
        return At<CallHistory>(device, event).recovered != Recovered::No;
    case KIND_MESSAGES:
    case KIND_WHATSAPP:
        return At<Sms>(device, event).messages[event.message]->deleted;
    case KIND_NOTES:
        return At<Note>(device, event).recovered != Recovered::No;
    case KIND_VOICEMAIL: {
        const Voicemail &message = At<Voicemail>(device, event);
        return message.deleted || message.recovered != Recovered::No;
    }
    default:
        return false;
    }
}

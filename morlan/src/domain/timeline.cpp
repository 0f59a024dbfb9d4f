#include "domain/timeline.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <unordered_map>
#include <wx/translation.h>

#include "base/local_zone.h"
#include "domain/kind_obj.h"

namespace {

template <class Record> const Record &At(const Device &device, const TimelineEvent &event)
{
    return *static_cast<const Record *>((*device.results[event.kind])[event.record]);
}

// Local date texts read as moments by the hundred thousand: each day's
// offset is asked of the C library once, at both ends of the day, and serves
// the whole day when both agree; a day the clocks change is read text by text.
class LocalMoments {
public:
    std::optional<std::time_t> Of(const std::string &text)
    {
        int field[6];
        if (text.size() != 19 || !Digits(text, field))
            return LocalTextMoment(text);
        std::tm t{};
        t.tm_year = field[0] - 1900;
        t.tm_mon = field[1] - 1;
        t.tm_mday = field[2];
        t.tm_hour = field[3];
        t.tm_min = field[4];
        t.tm_sec = field[5];
        const std::time_t wall = timegm(&t);
        const std::time_t day = wall - ((wall % 86400) + 86400) % 86400;
        auto known = days_.find(day);
        if (known == days_.end()) {
            const long first = Offset(day), last = Offset(day + 86399);
            known = days_.emplace(day, first == last ? first : kChanging).first;
        }
        return known->second != kChanging ? std::optional<std::time_t>(wall - known->second) : LocalTextMoment(text);
    }

private:
    static bool Digits(const std::string &text, int field[6])
    {
        const int at[6][2] = {{0, 4}, {5, 2}, {8, 2}, {11, 2}, {14, 2}, {17, 2}};
        for (int i = 0; i < 6; ++i) {
            field[i] = 0;
            for (int c = at[i][0]; c < at[i][0] + at[i][1]; ++c) {
                if (text[c] < '0' || text[c] > '9')
                    return false;
                field[i] = field[i] * 10 + (text[c] - '0');
            }
        }
        return true;
    }
    // The zone's offset at the wall-clock moment wall (read as UTC).
    static long Offset(std::time_t wall)
    {
        std::tm t{};
        gmtime_r(&wall, &t);
        t.tm_isdst = -1;
        const std::time_t moment = std::mktime(&t);
        return static_cast<long>(wall - moment);
    }

    static constexpr long kChanging = LONG_MIN; // a day the clocks change
    std::unordered_map<std::time_t, long> days_;  // by the day's first second read as UTC: its offset
};

void Add(std::vector<TimelineEvent> &events, LocalMoments &moments, const std::string &date, int kind,
         std::size_t record, std::size_t message = 0)
{
    const std::optional<std::time_t> moment = moments.Of(date);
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
    LocalMoments moments;
    for (int kind = 0; kind < kKindCount; ++kind) {
        const RecordList *records = device.results[kind];
        for (std::size_t i = 0; records != nullptr && i < records->size(); ++i) {
            const VelBase *record = (*records)[i];
            switch (kind) {
            case KIND_CALL_HISTORY:
                Add(events, moments, static_cast<const CallHistory *>(record)->date.ToStdString(wxConvUTF8), kind, i);
                break;
            case KIND_MESSAGES:
            case KIND_WHATSAPP: {
                const auto &messages = static_cast<const Sms *>(record)->messages;
                for (std::size_t m = 0; m < messages.size(); ++m)
                    Add(events, moments, messages[m]->date, kind, i, m);
                break;
            }
            case KIND_NOTES:
                Add(events, moments, static_cast<const Note *>(record)->create_date.ToStdString(wxConvUTF8), kind, i);
                break;
            case KIND_CALENDAR:
            case KIND_REMINDERS: {
                const Calendar *item = static_cast<const Calendar *>(record);
                // The birthday calendar's items are all-day and in no zone: birthdays are no events.
                if (kind == KIND_CALENDAR || item->all_day != "YES" || !item->area.empty())
                    Add(events, moments, item->start_date.ToStdString(wxConvUTF8), kind, i);
                break;
            }
            case KIND_VOICE_MEMOS:
                Add(events, moments, static_cast<const VoiceMemos *>(record)->date.ToStdString(wxConvUTF8), kind, i);
                break;
            case KIND_VOICEMAIL:
                Add(events, moments, static_cast<const Voicemail *>(record)->date.ToStdString(wxConvUTF8), kind, i);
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

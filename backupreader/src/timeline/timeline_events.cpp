#include "timeline/timeline_events.h"

#include <ctime>

#include "kind/kind_table.h"

namespace br {
namespace {

std::string FirstLine(std::string_view text)
{
    return std::string(text.substr(0, text.find('\n')));
}

// "Name (number)", the name or the number alone, or "".
std::string Person(std::string_view name, std::string_view number)
{
    if (name.empty() || number.empty() || name == number)
        return std::string(name.empty() ? number : name);
    return std::string(name).append(" (").append(number).append(")");
}

std::string Deleted(const ItemFields &item)
{
    const std::string_view deleted = item.Text("deleted");
    return deleted == "recovered" && item.Text("recovered") == "partly" ? "recovered partly" : std::string(deleted);
}

// handle an event of item at the date under key, where it has one.
void Dated(const ItemFields &item, const char *key, const char *meaning, std::string message, std::string person,
           std::string id, const EventHandler &handle, std::string_view once = std::string_view())
{
    TimelineEvent event;
    if (!UtcSeconds(item.Text(key), event.seconds))
        return;
    event.meaning = meaning;
    event.message = std::move(message);
    event.person = std::move(person);
    event.id = std::move(id);
    event.deleted = Deleted(item);
    event.once.assign(once);
    handle(event);
}

// What a message says in a line: its text, else what it carries.
std::string MessageLine(const ItemFields &message)
{
    const std::string text = FirstLine(message.Text("text"));
    if (!text.empty())
        return text;
    std::string names;
    for (const ItemFields::Value &value : message)
        if (value.isText && value.key == "attachments.name")
            names.append(names.empty() ? "" : ", ").append(value.text);
    return names.empty() ? std::string(message.Text("kind")) : names;
}

std::string Joined(std::string_view a, const char *between, std::string_view b)
{
    return std::string(a).append(between).append(b);
}

int Digits(std::string_view text, std::size_t at, std::size_t count)
{
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

std::string ItemId(KindSelector category, std::size_t place)
{
    return std::string(FindKind(category)->name) + "/" + std::to_string(place);
}

std::string MessageId(KindSelector category, std::size_t place, const ItemFields &message)
{
    const std::string_view guid = message.Text("guid");
    return Joined(ItemId(category, place), "/", guid.empty() ? message.Text("date") : guid);
}

bool UtcSeconds(std::string_view text, std::int64_t &seconds)
{
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return false;
    std::tm t{};
    t.tm_year = Digits(text, 0, 4) - 1900;
    t.tm_mon = Digits(text, 5, 2) - 1;
    t.tm_mday = Digits(text, 8, 2);
    t.tm_hour = Digits(text, 11, 2);
    t.tm_min = Digits(text, 14, 2);
    t.tm_sec = Digits(text, 17, 2);
    if (t.tm_year < 0 || t.tm_mon < 0 || t.tm_mday < 0 || t.tm_hour < 0 || t.tm_min < 0 || t.tm_sec < 0)
        return false;
    seconds = timegm(&t);
    return seconds != 0 && seconds != 978307200;
}

void ItemEvents(KindSelector category, const ItemFields &item, std::size_t place, const EventHandler &handle)
{
    const std::string id = ItemId(category, place);
    switch (category) {
    case KIND_CALL_HISTORY: {
        const std::string line = std::string(item.Text("type")) + " call, " + std::string(item.Text("duration")) +
                                 " (" + std::string(item.Text("service")) + ")";
        Dated(item, "date", "Call started", line, Person(item.Text("name"), item.Text("address")), id, handle);
        break;
    }
    case KIND_NOTES:
        Dated(item, "create_date", "Note created", std::string(item.Text("title")), "", id, handle);
        Dated(item, "modify_date", "Note modified", std::string(item.Text("title")), "", id, handle);
        break;
    case KIND_SAFARI:
        if (item.Text("type") == "history")
            Dated(item, "lastVisitedDate", "Page visited", Joined(item.Text("title"), " ", item.Text("url")), "", id,
                  handle);
        break;
    case KIND_CALENDAR:
        Dated(item, "start_date", "Event started", std::string(item.Text("title")), "", id, handle);
        break;
    case KIND_REMINDERS:
        // The birthday calendar's items are all-day and in no zone: birthdays are no events.
        if (item.Text("all_day") != "YES" || !item.Text("area").empty())
            Dated(item, "start_date", "Reminder due", std::string(item.Text("title")), "", id, handle);
        break;
    case KIND_VOICE_MEMOS:
        Dated(item, "date", "Memo recorded", Joined(item.Text("name"), ", ", item.Text("duration")), "", id, handle);
        break;
    case KIND_VOICEMAIL: {
        const std::string transcript = FirstLine(item.Text("transcript"));
        Dated(item, "date", "Voicemail left",
              transcript.empty() ? Joined("Voicemail", ", ", item.Text("duration")) : transcript,
              Person(item.Text("name"), item.Text("sender")), id, handle);
        break;
    }
    default:
        break;
    }
}

void MessageEvent(KindSelector category, const ItemFields &conversation, std::size_t place,
                  const ItemFields &message, const EventHandler &handle)
{
    const char *meaning = !message.Has("type")            ? "Message"
                          : message.Number("type") != 0 ? "Message sent"
                                                        : "Message received";
    const std::string_view sender = message.Text("sender");
    const std::string person =
        sender.empty() ? Person(conversation.Text("another"), conversation.Text("phone")) : std::string(sender);
    Dated(message, "date", meaning, MessageLine(message), person, MessageId(category, place, message), handle,
          message.Text("guid"));
}

} // namespace br

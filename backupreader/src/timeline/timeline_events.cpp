#include "timeline/timeline_events.h"

#include <cstdio>
#include <ctime>

#include "kind/kind_table.h"
#include "plist/plist_file.h"

namespace br {
namespace {

std::uint64_t Number(plist_t dict, const char *key)
{
    plist_t node = plist_dict_get_item(dict, key);
    std::uint64_t value = 0;
    if (node != nullptr && plist_get_node_type(node) == PLIST_UINT)
        plist_get_uint_val(node, &value);
    return value;
}

std::string FirstLine(const std::string &text)
{
    const std::size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

// "Name (number)", the name or the number alone, or "".
std::string Person(const std::string &name, const std::string &number)
{
    if (name.empty() || number.empty() || name == number)
        return name.empty() ? number : name;
    return name + " (" + number + ")";
}

std::string Deleted(plist_t item)
{
    const std::string deleted = DictText(item, "deleted");
    return deleted == "recovered" && DictText(item, "recovered") == "partly" ? "recovered partly" : deleted;
}

// handle an event of item at the date under key, where it has one.
void Dated(plist_t item, const char *key, const char *meaning, std::string message, std::string person,
           std::string id, const EventHandler &handle)
{
    TimelineEvent event;
    if (!UtcSeconds(DictText(item, key), event.seconds))
        return;
    event.meaning = meaning;
    event.message = std::move(message);
    event.person = std::move(person);
    event.id = std::move(id);
    event.deleted = Deleted(item);
    handle(event);
}

// What a message says in a line: its text, else what it carries.
std::string MessageLine(plist_t message)
{
    const std::string text = FirstLine(DictText(message, "text"));
    if (!text.empty())
        return text;
    std::string names;
    plist_t attachments = plist_dict_get_item(message, "attachments");
    for (std::uint32_t i = 0; attachments != nullptr && i < plist_array_get_size(attachments); ++i)
        names += (names.empty() ? "" : ", ") + DictText(plist_array_get_item(attachments, i), "name");
    return names.empty() ? DictText(message, "kind") : names;
}

} // namespace

std::string ItemId(KindSelector category, std::size_t place)
{
    return std::string(FindKind(category)->name) + "/" + std::to_string(place);
}

std::string MessageId(KindSelector category, std::size_t place, plist_t message)
{
    const std::string guid = DictText(message, "guid");
    return ItemId(category, place) + "/" + (guid.empty() ? DictText(message, "date") : guid);
}

bool UtcSeconds(const std::string &text, std::int64_t &seconds)
{
    std::tm t{};
    if (text.size() != 19 || std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &t.tm_year, &t.tm_mon, &t.tm_mday,
                                         &t.tm_hour, &t.tm_min, &t.tm_sec) != 6)
        return false;
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    seconds = timegm(&t);
    return seconds != 0 && seconds != 978307200;
}

void ItemEvents(KindSelector category, plist_t item, std::size_t place, const EventHandler &handle)
{
    const std::string id = ItemId(category, place);
    switch (category) {
    case KIND_CALL_HISTORY: {
        const std::string line = DictText(item, "type") + " call, " + DictText(item, "duration") + " (" +
                                 DictText(item, "service") + ")";
        Dated(item, "date", "Call started", line, Person(DictText(item, "name"), DictText(item, "address")), id,
              handle);
        break;
    }
    case KIND_NOTES:
        Dated(item, "create_date", "Note created", DictText(item, "title"), "", id, handle);
        Dated(item, "modify_date", "Note modified", DictText(item, "title"), "", id, handle);
        break;
    case KIND_SAFARI:
        if (DictText(item, "type") == "history")
            Dated(item, "lastVisitedDate", "Page visited", DictText(item, "title") + " " + DictText(item, "url"), "",
                  id, handle);
        break;
    case KIND_CALENDAR:
        Dated(item, "start_date", "Event started", DictText(item, "title"), "", id, handle);
        break;
    case KIND_REMINDERS:
        // The birthday calendar's items are all-day and in no zone: birthdays are no events.
        if (DictText(item, "all_day") != "YES" || !DictText(item, "area").empty())
            Dated(item, "start_date", "Reminder due", DictText(item, "title"), "", id, handle);
        break;
    case KIND_VOICE_MEMOS:
        Dated(item, "date", "Memo recorded", DictText(item, "name") + ", " + DictText(item, "duration"), "", id,
              handle);
        break;
    case KIND_VOICEMAIL: {
        const std::string transcript = FirstLine(DictText(item, "transcript"));
        Dated(item, "date", "Voicemail left",
              transcript.empty() ? "Voicemail, " + DictText(item, "duration") : transcript,
              Person(DictText(item, "name"), DictText(item, "sender")), id, handle);
        break;
    }
    default:
        break;
    }
}

void MessageEvent(KindSelector category, plist_t conversation, std::size_t place, plist_t message,
                  const EventHandler &handle)
{
    const bool sided = plist_dict_get_item(message, "type") != nullptr;
    const char *meaning = !sided ? "Message" : Number(message, "type") != 0 ? "Message sent" : "Message received";
    const std::string sender = DictText(message, "sender");
    const std::string person =
        sender.empty() ? Person(DictText(conversation, "another"), DictText(conversation, "phone")) : sender;
    const std::string guid = DictText(message, "guid");
    Dated(message, "date", meaning, MessageLine(message), person, MessageId(category, place, message),
          [&](const TimelineEvent &e) {
              TimelineEvent once = e;
              once.once = guid;
              handle(once);
          });
}

} // namespace br

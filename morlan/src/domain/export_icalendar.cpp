/*
 * Writes calendar items as content lines into one string, each item as a component between its
 * BEGIN and END. One EventZones object is passed through all items to turn moments into wall-clock
 * times, and its zone definitions are then put ahead of the components. Items with a time or date
 * that cannot be read are still written, without that property.
 */
#include "domain/export_icalendar.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>

#include "domain/content_lines.h"
#include "domain/domain_export.h"
#include "domain/event_zones.h"
#include "base/local_zone.h"

namespace {

// "YYYY-MM-DD…" as "YYYYMMDD", or "" for anything else.
std::string IcalDate(const std::string &text)
{
    // Whatever follows the day is ignored, so "2024-03-05 10:00" gives "20240305".
    int y = 0, mo = 0, d = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d", &y, &mo, &d) != 3)
        return std::string();
    char out[16];
    std::snprintf(out, sizeof out, "%04d%02d%02d", y, mo, d);
    return out;
}

// An all-day item's date; a timed item's moment as the wall clock of the
// zone it was made in (TZID), else in UTC: never a floating time.
void AppendTime(std::string &out, const std::string &name, const Calendar &item, const wxString &text, bool allDay,
                EventZones &zones)
{
    // The date is taken from the text as it stands, with no zone conversion, since that could move
    // an all-day item to the day before or after.
    if (allDay) {
        const std::string date = IcalDate(DomainExport::Utf8(text));
        if (!date.empty())
            AppendLine(out, name + ";VALUE=DATE", date);
        return;
    }
    const std::optional<std::time_t> moment = LocalTextMoment(DomainExport::Utf8(text));
    if (!moment)
        return;
    // An item without a zone, or one for which WallClock gives nothing, falls through to the UTC
    // form below.
    const std::string zone = DomainExport::Utf8(item.area);
    const std::string wall = zone.empty() ? std::string() : zones.WallClock(zone, *moment);
    if (!wall.empty()) {
        AppendLine(out, name + ";TZID=" + zone, wall);
        return;
    }
    std::tm t;
    char utc[32];
    if (gmtime_r(&*moment, &t) != nullptr && std::strftime(utc, sizeof utc, "%Y%m%dT%H%M%SZ", &t) != 0)
        AppendLine(out, name, utc);
}

// The same item gets the same UID in every export: a hash of what it is.
std::string Uid(int kind, const Calendar &item)
{
    std::uint64_t hash = 1469598103934665603ULL;
    // By the moment, not its local text: the same in every zone.
    const std::string start = DomainExport::Utf8(item.start_date);
    const std::optional<std::time_t> moment = LocalTextMoment(start);
    const std::string when = moment ? std::to_string(*moment) : start;
    // The line break after each part keeps the borders in the hash: title "ab" with "c" next
    // differs from "a" with "bc".
    for (const std::string &part : {DomainExport::Utf8(item.title), when, DomainExport::Utf8(item.location)}) {
        for (unsigned char c : part + '\n')
            hash = (hash ^ c) * 1099511628211ULL;
    }
    char uid[64];
    std::snprintf(uid, sizeof uid, "%s-%016llx@morlan", kind == KIND_CALENDAR ? "event" : "todo",
                  static_cast<unsigned long long>(hash));
    return uid;
}

void AppendItem(std::string &out, int kind, const Calendar &item, const std::string &stamp, EventZones &zones)
{
    const bool event = kind == KIND_CALENDAR;
    const bool allDay = item.all_day.Upper() == "YES";
    AppendLine(out, "BEGIN", event ? "VEVENT" : "VTODO");
    AppendLine(out, "UID", Uid(kind, item));
    AppendLine(out, "DTSTAMP", stamp);
    AppendLine(out, "SUMMARY", EscapeText(DomainExport::Utf8(item.title)));
    if (!item.location.empty())
        AppendLine(out, "LOCATION", EscapeText(DomainExport::Utf8(item.location)));
    // A link of another scheme (javascript:, data:, file:) is kept as text, never as a link.
    const std::string url = DomainExport::Utf8(item.url), description = DomainExport::Utf8(item.description);
    const bool linkable = IsSafeUri(url);
    const std::string text = linkable || url.empty() ? description
                                                     : description + (description.empty() ? "" : "\n") + "URL: " + url;
    if (!text.empty())
        AppendLine(out, "DESCRIPTION", EscapeText(text));
    if (linkable)
        AppendLine(out, "URL", UriValue(url));
    if (event) {
        AppendTime(out, "DTSTART", item, item.start_date, allDay, zones);
        AppendTime(out, "DTEND", item, item.end_date, allDay, zones);
    } else {
        // A reminder has a single time, kept in start_date, and it goes out as the due time.
        AppendTime(out, "DUE", item, item.start_date, allDay, zones);
        AppendLine(out, "STATUS", item.status.Lower() == "completed" ? "COMPLETED" : "NEEDS-ACTION");
    }
    AppendLine(out, "END", event ? "VEVENT" : "VTODO");
}

} // namespace

std::string ICalendar(int kind, const RecordList &items, const std::vector<int> &indices, const std::string &stamp)
{
    EventZones zones;
    // The components are gathered apart because the definitions stand before them in the output
    // but are asked for only after every item has gone through zones.
    std::string components;
    for (int index : indices)
        if (index >= 0 && index < static_cast<int>(items.size()))
            AppendItem(components, kind, *static_cast<const Calendar *>(VelCheck(items[index])), stamp, zones);
    std::string out;
    AppendLine(out, "BEGIN", "VCALENDAR");
    AppendLine(out, "VERSION", "2.0");
    AppendLine(out, "PRODID", "-//Corvane//Morlan//EN");
    out += zones.Definitions() + components;
    AppendLine(out, "END", "VCALENDAR");
    return out;
}

#include "domain/export_icalendar.h"

#include <cstdint>
#include <cstdio>

#include "domain/content_lines.h"
#include "domain/domain_export.h"

namespace {

// "YYYY-MM-DD hh:mm:ss" as "YYYYMMDDThhmmss", or as "YYYYMMDD" for a date; "" for anything else.
std::string IcalTime(const std::string &text, bool date)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &y, &mo, &d, &h, &mi, &s) != 6)
        return std::string();
    char out[20];
    if (date)
        std::snprintf(out, sizeof out, "%04d%02d%02d", y, mo, d);
    else
        std::snprintf(out, sizeof out, "%04d%02d%02dT%02d%02d%02d", y, mo, d, h, mi, s);
    return out;
}

void AppendTime(std::string &out, const char *name, const std::string &text, bool allDay)
{
    const std::string value = IcalTime(text, allDay);
    if (!value.empty())
        AppendLine(out, std::string(name) + (allDay ? ";VALUE=DATE" : ""), value);
}

// The same item gets the same UID in every export: a hash of what it is.
std::string Uid(int kind, const Calendar &item)
{
    std::uint64_t hash = 1469598103934665603ULL;
    for (const std::string &part : {DomainExport::Utf8(item.title), DomainExport::Utf8(item.start_date), DomainExport::Utf8(item.location)}) {
        for (unsigned char c : part + '\n')
            hash = (hash ^ c) * 1099511628211ULL;
    }
    char uid[64];
    std::snprintf(uid, sizeof uid, "%s-%016llx@morlan", kind == KIND_CALENDAR ? "event" : "todo",
                  static_cast<unsigned long long>(hash));
    return uid;
}

void AppendItem(std::string &out, int kind, const Calendar &item, const std::string &stamp)
{
    const bool event = kind == KIND_CALENDAR;
    const bool allDay = item.all_day.Upper() == "YES";
    AppendLine(out, "BEGIN", event ? "VEVENT" : "VTODO");
    AppendLine(out, "UID", Uid(kind, item));
    AppendLine(out, "DTSTAMP", stamp);
    AppendLine(out, "SUMMARY", EscapeText(DomainExport::Utf8(item.title)));
    if (!item.location.empty())
        AppendLine(out, "LOCATION", EscapeText(DomainExport::Utf8(item.location)));
    if (!item.description.empty())
        AppendLine(out, "DESCRIPTION", EscapeText(DomainExport::Utf8(item.description)));
    if (!item.url.empty())
        AppendLine(out, "URL", UriValue(DomainExport::Utf8(item.url)));
    if (event) {
        AppendTime(out, "DTSTART", DomainExport::Utf8(item.start_date), allDay);
        AppendTime(out, "DTEND", DomainExport::Utf8(item.end_date), allDay);
    } else {
        AppendTime(out, "DUE", DomainExport::Utf8(item.start_date), allDay);
        AppendLine(out, "STATUS", item.status.Lower() == "completed" ? "COMPLETED" : "NEEDS-ACTION");
    }
    AppendLine(out, "END", event ? "VEVENT" : "VTODO");
}

} // namespace

std::string ICalendar(int kind, const RecordList &items, const std::vector<int> &indices, const std::string &stamp)
{
    std::string out;
    AppendLine(out, "BEGIN", "VCALENDAR");
    AppendLine(out, "VERSION", "2.0");
    AppendLine(out, "PRODID", "-//Corvane//Morlan//EN");
    for (int index : indices)
        if (index >= 0 && index < static_cast<int>(items.size()))
            AppendItem(out, kind, *static_cast<const Calendar *>(VelCheck(items[index])), stamp);
    AppendLine(out, "END", "VCALENDAR");
    return out;
}

/*
** Reads Library/Calendar/Calendar.sqlitedb.  Dates are seconds since
** 2001-01-01 UTC, shown in the user's zone; an all-day or floating item
** ("_float") keeps its wall clock.
*/
#include "kind/calendar/calendar.h"

#include <cstring>

#include "kind/calendar/schema_reminder_stores.h"
#include "kind/device_database.h"
#include "catalogue/catalogue.h"
#include "util/utils.h"

namespace br {
namespace {

const char kDomain[] = "HomeDomain";
const char kRelativePath[] = "Library/Calendar/Calendar.sqlitedb";
// Items are read from CalendarItem alone when Calendar or Location is
// missing: their titles then read as NULL.
std::string ItemQuery(DeviceDatabase &db)
{
    const bool calendars = !db.Columns("Calendar").empty(), locations = !db.Columns("Location").empty();
    return std::string("select ") + (calendars ? "c.title" : "NULL") + ",ci.summary as title," +
           (locations ? "l.title" : "NULL") +
           " as location,ci.description,ci.url,ci.start_date,ci.end_date,ci.start_tz,ci.all_day,ci.status "
           "from CalendarItem ci" +
           (locations ? " left join Location l on ci.location_id = l.ROWID" : "") +
           (calendars ? " left join Calendar c on c.ROWID = ci.calendar_id" : "");
}

const char *const kReminderCalendars[] = {"Birthdays", "Facebook Birthdays",
                                          "DEFAULT_TASK_CALENDAR_NAME", "Reminders"};

std::int32_t ItemType(const char *calendarTitle)
{
    if (calendarTitle != nullptr)
        for (const char *title : kReminderCalendars)
            if (std::strcmp(calendarTitle, title) == 0)
                return 0;
    return 1;
}

bool IsSet(const char *column)
{
    return column != nullptr && *column != '\0' && std::strcmp(column, "0") != 0;
}

// A missing date (a reminder without a due date) stays empty.  All-day and
// floating items keep their wall clock in every zone.
std::string DateOrNothing(const char *column, bool floating)
{
    return column != nullptr ? ItemDate(ReadInteger(column), floating) : std::string();
}

} // namespace

bool IsFloatingZone(std::string_view zone)
{
    return zone == "_float";
}

std::string ItemDate(std::int64_t seconds, bool floating)
{
    return floating ? FormatFloatingMacTime(seconds) : FormatMacTime(seconds);
}

Calendar::~Calendar()
{
    for (CalendarItem *&item : items)
        VelSafeDelete(item);
}

void Calendar::AddItem(char **columns)
{
    CalendarItem *item = new CalendarItem;
    item->type = ItemType(columns[0]);
    item->title = MakeString(columns[1]);
    item->location = MakeString(columns[2]);
    item->description = MakeString(columns[3]);
    item->url = MakeString(columns[4]);
    const bool floatingZone = columns[7] != nullptr && IsFloatingZone(columns[7]);
    const bool floating = floatingZone || IsSet(columns[8]);
    item->startDate = DateOrNothing(columns[5], floating);
    item->endDate = DateOrNothing(columns[6], floating);
    item->area = floatingZone ? std::string() : MakeString(columns[7]);
    item->allDay = IsSet(columns[8]) ? "YES" : "NO";
    item->status = IsSet(columns[9]) ? "Completed" : "Uncompleted";
    items.push_back(item);
}

plist_t Calendar::Scan(const Catalogue *from, std::int32_t flag)
{
    if (items.empty()) {
        manifest = from;
        {
            DeviceDatabase db(*VelCheck(manifest), kDomain, kRelativePath);
            if (!db.Columns("CalendarItem").empty())
                db.Run(ItemQuery(db).c_str(), [this](char **columns) { AddItem(columns); });
        }
        // iOS 13 on keeps reminders in stores of their own.
        ReadReminderStores(*manifest, items);
    }
    if (items.empty())
        return nullptr;
    plist_t result = plist_new_array();
    for (const CalendarItem *item : items) {
        if (VelCheck(item)->type != flag)
            continue;
        plist_t dict = plist_new_dict();
        DictSetString(dict, "title", item->title);
        plist_dict_set_item(dict, "type", plist_new_uint(static_cast<std::uint64_t>(item->type)));
        DictSetString(dict, "location", item->location);
        DictSetString(dict, "description", item->description);
        DictSetString(dict, "url", item->url);
        DictSetString(dict, "start_date", item->startDate);
        DictSetString(dict, "end_date", item->endDate);
        DictSetString(dict, "area", item->area);
        DictSetString(dict, "all_day", item->allDay);
        DictSetString(dict, "status", item->status);
        plist_array_append_item(result, dict);
    }
    return result;
}

} // namespace br

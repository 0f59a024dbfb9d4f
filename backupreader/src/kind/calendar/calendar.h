/*
** The calendar scanner behind KIND_CALENDAR (flag 1: events) and
** KIND_REMINDERS (flag 0: items of the birthday, task and reminder
** calendars).  The database is read once and served to both.
*/
#ifndef CALENDAR_H
#define CALENDAR_H

#include <string>
#include <string_view>
#include <vector>

#include "base/kind.h"

namespace br {

class CalendarItem : public VelBase {
public:
    std::string title;
    std::int32_t type = 1; // 0 reminders, 1 events
    std::string location;
    std::string description;
    std::string url;
    std::string startDate;
    std::string endDate;
    std::string area; // the start time zone
    std::string allDay; // "YES" or "NO"
    std::string status; // "Completed" or "Uncompleted"
};

// True for the zone the stores write beside a floating (all-day) time,
// which names no zone at all.
bool IsFloatingZone(std::string_view zone);

// A stored date as an item shows it: a floating one keeps its wall clock in
// every zone, any other is the moment in the user's zone.
std::string ItemDate(std::int64_t seconds, bool floating);

class Calendar : public Kind {
public:
    ~Calendar() override;

    // The items whose type equals flag, in row order; null when the database
    // gave no item at all.
    plist_t Scan(const Catalogue *manifest, std::int32_t flag) override;

private:
    void AddItem(char **columns);

    std::vector<CalendarItem *> items;
    const Catalogue *manifest = nullptr;
};

} // namespace br

#endif

/*
** The calendar scanner behind KIND_CALENDAR (flag 1: events) and
** KIND_REMINDERS (flag 0: items of the birthday, task and reminder
** calendars).  The database is read once and served to both.
*/
#ifndef CALENDAR_H
#define CALENDAR_H

#include <string>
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

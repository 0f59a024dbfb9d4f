/*
** The time zones of the items of one iCalendar export.  An event keeps the
** zone it was made in: its times go out as that zone's wall clock with the
** zone's definition (VTIMEZONE) beside them, both from ICU's zone data.
*/
#ifndef EVENT_ZONES_H
#define EVENT_ZONES_H

#include <ctime>
#include <map>
#include <string>

class EventZones {
public:
    // The wall clock of moment in zone as "YYYYMMDDThhmmss", after which
    // Definitions holds the zone; "" when the zone is unknown.
    std::string WallClock(const std::string &zone, std::time_t moment);

    // One VTIMEZONE per zone WallClock gave a time in, its rules from a
    // year before the zone's earliest moment on.
    std::string Definitions() const;

private:
    std::map<std::string, std::time_t> earliest; // by zone
};

#endif

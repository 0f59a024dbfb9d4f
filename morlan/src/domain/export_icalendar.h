/*
** Calendar events and reminders as iCalendar (RFC 5545): VEVENT and VTODO in
** one VCALENDAR.  The reader gives local times as texts; they go out as
** floating local times (an all-day item as dates), which calendar programs
** show as the device did.
*/
#ifndef EXPORT_ICALENDAR_H
#define EXPORT_ICALENDAR_H

#include <string>
#include <vector>

#include "domain/kind_obj.h"

// items: events (KIND_CALENDAR) or reminders (KIND_REMINDERS); stamp: the
// export's UTC time as "YYYYMMDDTHHMMSSZ".
std::string ICalendar(int kind, const RecordList &items, const std::vector<int> &indices, const std::string &stamp);

#endif

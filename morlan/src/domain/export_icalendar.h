/*
** Calendar events and reminders as iCalendar (RFC 5545): VEVENT and VTODO in
** one VCALENDAR.  The reader gives times as texts in the user's zone; a timed
** item goes out in the zone it was made in (or in UTC when that is unknown),
** an all-day item as dates, so that calendar programs show it as the device
** did.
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

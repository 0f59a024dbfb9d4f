/*
** The order in which the calendar is shown and exported, by the program and
** the command-line tool alike: by start, those without one last.  Start
** texts are of one zone and one format ("YYYY-MM-DD hh:mm:ss", or
** "YYYY-MM-DD" for a date alone) and so sort as the moments they name.
*/
#ifndef CALENDAR_ORDER_H
#define CALENDAR_ORDER_H

#include <string_view>

// True when an item starting at a comes before one starting at b.
inline bool StartsBefore(std::string_view a, std::string_view b)
{
    return !a.empty() && (b.empty() || a < b);
}

#endif

/*
** The zone the program and the command-line tool show their times in: the
** process's own, which the library's texts follow too.
*/
#ifndef LOCAL_ZONE_H
#define LOCAL_ZONE_H

#include <ctime>
#include <optional>
#include <string>

// The zone's name as people know it ("Europe/Stockholm"): from TZ, else the
// zone file /etc/localtime links to, else /etc/timezone; "UTC" when none
// says.
std::string LocalZoneName();

// The moment a local "YYYY-MM-DD hh:mm:ss" stands for in the process's zone;
// nullopt for any other text.  In the hour a zone repeats when its summer
// time ends, the C library picks one of the two moments.
std::optional<std::time_t> LocalTextMoment(const std::string &text);

#endif

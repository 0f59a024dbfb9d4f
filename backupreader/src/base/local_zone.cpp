/*
 * Finds a name for the process's time zone by trying one source after another, and turns a local
 * date text back into a moment with the C library's rules for that zone.
 */
#include "base/local_zone.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits.h>
#include <unistd.h>

namespace {

// "/usr/share/zoneinfo/Europe/Stockholm" names "Europe/Stockholm".
std::string AfterZoneinfo(const std::string &path)
{
    const std::string marker = "zoneinfo/";
    const std::size_t at = path.rfind(marker);
    std::string name = at == std::string::npos ? path : path.substr(at + marker.size());
    for (const char *prefix : {"posix/", "right/"})
        if (name.rfind(prefix, 0) == 0)
            name.erase(0, std::string(prefix).size());
    return name;
}

} // namespace

std::string LocalZoneName()
{
    if (const char *tz = std::getenv("TZ"); tz != nullptr && *tz != '\0')
        return AfterZoneinfo(tz[0] == ':' ? tz + 1 : tz);
    char target[PATH_MAX];
    // readlink writes no terminating NUL, so the length delimits the name; it gives -1 when the
    // path is not a link, and the next source is tried.
    const ssize_t length = readlink("/etc/localtime", target, sizeof target - 1);
    if (length > 0)
        return AfterZoneinfo(std::string(target, static_cast<std::size_t>(length)));
    std::string name;
    if (std::getline(std::ifstream("/etc/timezone"), name) && !name.empty())
        return name;
    return "UTC";
}

std::optional<std::time_t> LocalTextMoment(const std::string &text)
{
    std::tm t = {};
    // Catches a character after the seconds: sscanf then counts 7 fields instead of 6 and the text
    // is refused.
    char end = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour,
                    &t.tm_min, &t.tm_sec, &end) != 6)
        return std::nullopt;
    // struct tm counts years from 1900 and months from 0; a negative tm_isdst lets mktime work out
    // whether summer time applies.
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    t.tm_isdst = -1;
    const std::time_t moment = std::mktime(&t);
    if (moment == static_cast<std::time_t>(-1))
        return std::nullopt;
    return moment;
}

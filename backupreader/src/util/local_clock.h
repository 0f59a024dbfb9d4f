/*
** The dates of one scan, as FormatUnixTime and FormatMacTime write them, for
** scans that write them by the hundred thousand.  A zone keeps its offset for
** months, so each UTC day's offset is asked of the C library once, at both
** ends of the day, and serves the whole day when both ends agree (and the C
** library's own answers for them are what the offset gives, which zones with
** leap seconds are not); other days are asked date by date.  The zone is the
** one in force when the clock is made: a scan does not outlive a change of zone.
*/
#ifndef LOCAL_CLOCK_H
#define LOCAL_CLOCK_H

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace br {

class LocalClock {
public:
    LocalClock();

    std::string UnixTime(std::int64_t seconds);
    std::string MacTime(std::int64_t seconds);

private:
    struct Day {
        std::int64_t number;
        long offset;
        bool steady;
    };

    bool Local(std::time_t when, std::tm &t);
    const Day &DayOf(std::int64_t number);

    std::vector<Day> days; // by day number modulo their count, as a scan comes back to the same days
};

} // namespace br

#endif

/*
 * Turns seconds into local date text with as few calls to the C library as it can. Local looks up
 * the UTC day through DayOf, whose table remembers offsets, and CivilTime then works out the date
 * by arithmetic. Days whose offset shifts, and times far from now, go to localtime_r one by one.
 * Lookups change the table, so threads cannot share a clock without a lock.
 */
#include "util/local_clock.h"

#include <limits>

#include "util/utils.h"

namespace br {
namespace {

const std::int64_t kNoDay = std::numeric_limits<std::int64_t>::min();
const std::size_t kDays = 4096;
// Far from now the C library answers alone: no arithmetic here can overflow.
const std::int64_t kFar = std::int64_t{1} << 40;

// The broken-down UTC time of seconds since 1970 (days to civil dates after
// H. Hinnant's public-domain algorithm).
std::tm CivilTime(std::int64_t seconds)
{
    std::int64_t days = seconds / 86400, rest = seconds % 86400;
    // Division rounds toward zero: -1 gives day 0 and rest -1, corrected here to day -1 and second
    // 86399.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Days now count from 1 March of year 0, which puts a leap day at the end of its year. For 1
    // January 1970 this gives era 4, year of era 369, day of year 306 and shifted 10, hence month
    // 1 of the next year.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shifted = (5 * dayOfYear + 2) / 153; // months from March
    const unsigned month = shifted < 10 ? shifted + 3 : shifted - 9;
    std::tm t = {};
    t.tm_year = static_cast<int>(static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2) - 1900);
    t.tm_mon = static_cast<int>(month - 1);
    t.tm_mday = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    t.tm_hour = static_cast<int>(rest / 3600);
    t.tm_min = static_cast<int>(rest % 3600 / 60);
    t.tm_sec = static_cast<int>(rest % 60);
    return t;
}

bool SameClock(const std::tm &a, const std::tm &b)
{
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday && a.tm_hour == b.tm_hour &&
           a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

} // namespace

LocalClock::LocalClock() : days(kDays, Day{kNoDay, 0, false}) {}

const LocalClock::Day &LocalClock::DayOf(std::int64_t number)
{
    // The slot count is a power of two, so negative days wrap evenly: day -1 takes slot 4095. Days
    // 4096 apart share a slot, and the later lookup replaces the earlier.
    Day &day = days[static_cast<std::size_t>(number) % kDays];
    if (day.number == number)
        return day;
    day.number = number;
    const std::time_t first = static_cast<std::time_t>(number * 86400), last = first + 86399;
    std::tm atFirst, atLast;
    day.steady = localtime_r(&first, &atFirst) != nullptr && localtime_r(&last, &atLast) != nullptr &&
                 atFirst.tm_gmtoff == atLast.tm_gmtoff && SameClock(atFirst, CivilTime(first + atFirst.tm_gmtoff)) &&
                 SameClock(atLast, CivilTime(last + atLast.tm_gmtoff));
    day.offset = day.steady ? atFirst.tm_gmtoff : 0;
    return day;
}

bool LocalClock::Local(std::time_t when, std::tm &t)
{
    if (when < -kFar || when > kFar)
        return localtime_r(&when, &t) != nullptr;
    // Rounds down for negative times too: -1 and -86400 both belong to day -1.
    const Day &day = DayOf((when >= 0 ? when : when - 86399) / 86400);
    if (!day.steady)
        return localtime_r(&when, &t) != nullptr;
    t = CivilTime(when + day.offset);
    return true;
}

std::string LocalClock::UnixTime(std::int64_t seconds)
{
    std::tm t;
    return Local(static_cast<std::time_t>(seconds), t) ? FormatTm(t) : std::string();
}

std::string LocalClock::MacTime(std::int64_t seconds)
{
    std::int64_t unix = 0;
    if (__builtin_add_overflow(seconds, kMacEpochInUnixTime, &unix))
        return std::string();
    return UnixTime(unix);
}

} // namespace br

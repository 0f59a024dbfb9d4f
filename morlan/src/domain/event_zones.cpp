/*
 * Turns moments into local times of named zones and later writes the matching zone definitions.
 * Each successful WallClock call notes its zone and the earliest moment asked for, and Definitions
 * works from those notes. All times must therefore be converted before the definitions are
 * fetched, even if the definitions come first in the output.
 */
#include "domain/event_zones.h"

#include <memory>
#include <unicode/timezone.h>
#include <unicode/unistr.h>
#include <unicode/vtzone.h>

namespace {

UDate Milliseconds(std::time_t moment)
{
    return static_cast<UDate>(moment) * 1000.0;
}

} // namespace

std::string EventZones::WallClock(const std::string &zone, std::time_t moment)
{
    const icu::UnicodeString id = icu::UnicodeString::fromUTF8(zone);
    icu::UnicodeString canonical;
    UBool known = false;
    UErrorCode status = U_ZERO_ERROR;
    icu::TimeZone::getCanonicalID(id, canonical, known, status);
    if (U_FAILURE(status) || !known)
        return std::string();
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createTimeZone(id));
    std::int32_t raw = 0, daylight = 0;
    tz->getOffset(Milliseconds(moment), false, raw, daylight, status);
    if (U_FAILURE(status))
        return std::string();
    // Offsets are in milliseconds. New York in summer has raw -18000000 and daylight 3600000, so
    // wall is moment minus 14400 seconds; gmtime_r then prints it without adding an offset of its
    // own.
    const std::time_t wall = moment + (raw + daylight) / 1000;
    std::tm t;
    char text[32];
    if (gmtime_r(&wall, &t) == nullptr || std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &t) == 0)
        return std::string();
    // Reached only once the text is complete, so a failed conversion leaves no zone behind.
    auto [at, added] = earliest.emplace(zone, moment);
    if (!added && moment < at->second)
        at->second = moment;
    return text;
}

std::string EventZones::Definitions() const
{
    std::string out;
    for (const auto &[zone, start] : earliest) {
        std::unique_ptr<icu::VTimeZone> definition(
            icu::VTimeZone::createVTimeZoneByID(icu::UnicodeString::fromUTF8(zone)));
        icu::UnicodeString text;
        UErrorCode status = U_ZERO_ERROR;
        // A year's margin: the observance in force at the earliest moment
        // then begins inside the definition, not before it.
        if (definition)
            definition->write(Milliseconds(start - 400 * 86400), text, status);
        // toUTF8String appends, so the definitions follow one another in zone name order. A zone
        // ICU can't write is left out.
        if (definition && U_SUCCESS(status))
            text.toUTF8String(out);
    }
    return out;
}

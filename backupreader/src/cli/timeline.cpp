/*
 * Prints the dated items of a backup in time order, in two stages. Collect scans the chosen kinds
 * with the process's zone set to UTC and puts their events in an EventStore bounded by the range.
 * Once the zone is restored, PrintTimeline reads the store back and writes each event as a JSON
 * line or a CSV row, its moment put into the user's zone by LocalTexts. ParseMoment turns the
 * user's limits into seconds and needs that same zone. TZ belongs to the whole process, so the two
 * stages must not overlap.
 */
#include "cli/timeline.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <climits>
#include <optional>

#include "base/csv_table.h"
#include "base/local_zone.h"
#include "ib/backup_list.h"
#include "kind/kind_table.h"
#include "result/json_sink.h"
#include "timeline/event_store.h"
#include "timeline/item_stream.h"

namespace {

// Scans give their dates in the process's zone; the timeline reads them in
// UTC, where no hour is ambiguous, and the user's zone comes back after.
class ScanInUtc {
public:
    ScanInUtc()
    {
        // Copied into a string, since setenv may replace the memory getenv points to. The optional
        // tells a TZ that was not set from one set to an empty text, and the destructor restores
        // either.
        if (const char *zone = std::getenv("TZ"))
            saved = zone;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~ScanInUtc()
    {
        if (saved)
            setenv("TZ", saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // A copy would restore the zone a second time, at the end of its own life.
    ScanInUtc(const ScanInUtc &) = delete;
    ScanInUtc &operator=(const ScanInUtc &) = delete;

private:
    std::optional<std::string> saved;
};

// False when the events could not be kept.
bool Collect(BackupEntry &entry, const std::vector<KindSelector> &kinds, br::EventStore &store)
{
    // Lives until Collect returns, so it covers the scans and is gone before the moments are
    // printed.
    ScanInUtc utc;
    bool kept = true;
    for (KindSelector kind : kinds) {
        // Add stands before && so that it is called for each event, even after a failure; kept,
        // once false, stays false whatever later calls return.
        const br::EventHandler keep = [&](const br::TimelineEvent &event) { kept = store.Add(kind, event) && kept; };
        br::ItemStream items(
            [&](const br::ItemFields &item, std::size_t place) { br::ItemEvents(kind, item, place, keep); },
            [&](const br::ItemFields &conversation, std::size_t place, const br::ItemFields &message) {
                br::MessageEvent(kind, conversation, place, message, keep);
            });
        br::ScanKindTo(&entry, kind, items);
    }
    return kept;
}

// Moments in the process's zone, as ISO 8601 with the offset
// ("2025-11-25T01:00:00+01:00") and as the program's date texts.  Moments
// come in time order: the zone is asked once a minute (offsets change on
// whole minutes), the seconds written after.
class LocalTexts {
public:
    std::string Iso(std::int64_t seconds)
    {
        // Must come first: it fills day, time and offset, which the next line reads. time already
        // ends in a colon, so the seconds follow directly.
        Learn(seconds);
        return std::string(day).append(1, 'T').append(time).append(Seconds(seconds)).append(offset);
    }
    std::string Plain(std::int64_t seconds)
    {
        Learn(seconds);
        return std::string(day).append(1, ' ').append(time).append(Seconds(seconds));
    }

private:
    static std::string Seconds(std::int64_t seconds)
    {
        // % keeps the sign in C++, so a moment before 1970 is brought back into 0 to 59: -1 gives
        // -1, then 59.
        const int second = static_cast<int>(((seconds % 60) + 60) % 60);
        return {static_cast<char>('0' + second / 10), static_cast<char>('0' + second % 10)};
    }
    void Learn(std::int64_t seconds)
    {
        // Rounds down to the start of the minute, before 1970 too: 125 gives 120, and -1 gives
        // -60.
        const std::int64_t at = seconds - ((seconds % 60) + 60) % 60;
        if (at == minute)
            return;
        minute = at;
        const std::time_t when = static_cast<std::time_t>(at);
        std::tm local{};
        localtime_r(&when, &local);
        std::strftime(day, sizeof day, "%Y-%m-%d", &local);
        std::strftime(time, sizeof time, "%H:%M:", &local);
        const long gmtoff = local.tm_gmtoff;
        // The sign is written apart, so both parts come from the absolute value: -12600 gives 3
        // and 30, printed as "-03:30". The % 100 holds the hours to two digits, to fit offset.
        const int hours = static_cast<int>(std::labs(gmtoff) / 3600 % 100), minutes = static_cast<int>(std::labs(gmtoff) % 3600 / 60);
        std::snprintf(offset, sizeof offset, "%c%02d:%02d", gmtoff < 0 ? '-' : '+', hours, minutes);
    }

    // Not a multiple of 60, so no rounded minute equals it and the first moment always fills the
    // texts.
    std::int64_t minute = INT64_MIN;
    char day[16] = {}, time[8] = {}, offset[8] = {};
};

void PutLine(br::JsonSink &line, LocalTexts &texts, KindSelector kind, const br::TimelineEvent &event)
{
    line.BeginDict();
    line.Text("message", event.message);
    line.Text("datetime", texts.Iso(event.seconds));
    line.Uint("timestamp", static_cast<std::uint64_t>(event.seconds) * 1000000u);
    line.Text("timestamp_desc", event.meaning);
    line.Text("category", br::FindKind(kind)->name);
    line.Text("person", event.person);
    line.Text("id", event.id);
    line.Text("deleted", event.deleted);
    line.End();
    line.EndLine();
}

} // namespace

bool ParseMoment(const std::string &text, bool end, std::int64_t &seconds)
{
    std::tm t{};
    char rest = 0;
    int fields = 0;
    if (text.size() == 10)
        fields = std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &t.tm_year, &t.tm_mon, &t.tm_mday, &rest);
    else if (text.size() == 19)
        fields = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour,
                             &t.tm_min, &t.tm_sec, &rest);
    // The trailing %c catches what follows a date with short parts: "2025-1-12x" has ten
    // characters but reads as four fields, not three, and is refused. A text of another length
    // leaves fields at 0.
    if (fields != (text.size() == 10 ? 3 : 6) || t.tm_mon < 1 || t.tm_mon > 12 || t.tm_mday < 1 || t.tm_mday > 31 ||
        t.tm_hour > 23 || t.tm_min > 59 || t.tm_sec > 60)
        return false;
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    const bool day = text.size() == 10;
    // mktime carries day 32 into the next month: "2025-03-31" as an end becomes April 1, 00:00:00,
    // and the second taken off below gives March 31, 23:59:59. Going by the next midnight also
    // holds on days of 23 or 25 hours.
    if (day && end)
        t.tm_mday += 1; // the next day's start, less a second
    // Lets mktime work out whether summer time applies on that date.
    t.tm_isdst = -1;
    const std::time_t local = std::mktime(&t);
    seconds = static_cast<std::int64_t>(local) - (day && end ? 1 : 0);
    return local != static_cast<std::time_t>(-1);
}

bool PrintTimeline(BackupEntry &entry, const std::vector<KindSelector> &kinds, const TimelineRange &range, bool csv)
{
    br::EventStore store(range.first, range.last);
    if (!Collect(entry, kinds, store))
        return false;
    // Made only after Collect, when the user's zone is back; it keeps the last minute's texts
    // across all the events.
    LocalTexts texts;
    if (!csv) {
        br::JsonSink lines(stdout);
        return store.ForEach(
            [&](KindSelector kind, const br::TimelineEvent &event) { PutLine(lines, texts, kind, event); });
    }
    csv::Row titles = {"Date Time", "Category", "Meaning", "Person", "Summary", "Deleted", "ID"};
    // The rows carry no offset, unlike the JSON lines, so the zone's name is handed to the titles.
    csv::MarkTimeColumns(titles, LocalZoneName());
    // The mark must be the first bytes of the output, ahead of the titles, to tell a reader that
    // the text is UTF-8.
    std::fputs(csv::kByteOrderMark, stdout);
    std::fputs(csv::Line(titles).c_str(), stdout);
    return store.ForEach([&texts](KindSelector kind, const br::TimelineEvent &event) {
        const std::string line = csv::Line({texts.Plain(event.seconds), br::FindKind(kind)->name, event.meaning,
                                            event.person, event.message, event.deleted, event.id});
        std::fwrite(line.data(), 1, line.size(), stdout);
    });
}

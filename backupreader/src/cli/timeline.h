/*
** backupreader-cli timeline: every dated item of the chosen categories as
** events in time order, as JSON Lines in Timesketch's import form or as the
** program's CSV.  Events are sorted in runs kept in temporary files, so the
** tool's memory stays flat however many there are.
*/
#ifndef CLI_TIMELINE_H
#define CLI_TIMELINE_H

#include <cstdint>
#include <string>
#include <vector>

#include "backupreader.h"

struct TimelineRange {
    std::int64_t first = INT64_MIN, last = INT64_MAX; // seconds since 1970, both included
};

// text as --from (end unset) or --to (end set) takes it, in the process's
// zone: "YYYY-MM-DD" (that day's first or last second) or
// "YYYY-MM-DDThh:mm:ss"; false when it is neither.
bool ParseMoment(const std::string &text, bool end, std::int64_t &seconds);

// Writes the events of kinds in range to standard output; false when the
// temporary files of their sorting could not be written or read.
bool PrintTimeline(BackupEntry &entry, const std::vector<KindSelector> &kinds, const TimelineRange &range, bool csv);

#endif

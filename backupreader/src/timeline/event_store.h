/*
** The timeline's events put in time order without holding them all in
** memory: they are kept in runs of a few megabytes, each sorted and written
** to a temporary file (removed with it) when it is full, and the runs merged
** as they are read back.
*/
#ifndef EVENT_STORE_H
#define EVENT_STORE_H

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backupreader.h"
#include "timeline/timeline_events.h"

namespace br {

class EventStore {
public:
    using EventVisitor = std::function<void(KindSelector category, const TimelineEvent &event)>;

    // Keeps the events from first to last second, both included.
    EventStore(std::int64_t first, std::int64_t last) : first(first), last(last) {}

    // Keeps event of category; a message's second showing is dropped.  False
    // when a run could not be written.
    bool Add(KindSelector category, const TimelineEvent &event);

    // Hands the events to visit in time order, those of one moment in the
    // order they were added; false when a run could not be read back whole.
    bool ForEach(const EventVisitor &visit);

private:
    struct Kept {
        std::int64_t seconds;
        std::uint64_t added;
        std::size_t at, length; // in bytes
    };
    using File = std::unique_ptr<std::FILE, int (*)(std::FILE *)>;

    void SortKept();
    bool Spill();

    std::int64_t first, last;
    std::uint64_t added = 0;
    std::vector<Kept> kept;
    std::string bytes; // the kept events, packed
    std::vector<File> runs;
};

} // namespace br

#endif

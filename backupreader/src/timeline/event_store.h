/*
** The timeline's events kept in time order without holding them in memory:
** a private temporary SQLite database on disk (deleted with the connection),
** which sorts them as it reads them back.
*/
#ifndef EVENT_STORE_H
#define EVENT_STORE_H

#include <cstdint>
#include <functional>
#include <memory>

#include "backupreader.h"
#include "timeline/timeline_events.h"

struct sqlite3;
struct sqlite3_stmt;

namespace br {

class EventStore {
public:
    EventStore();
    ~EventStore();
    EventStore(const EventStore &) = delete;
    EventStore &operator=(const EventStore &) = delete;

    // False when no temporary database could be made.
    bool IsOpen() const { return db != nullptr; }

    // Keeps event of category; a message's second showing is dropped.
    void Add(KindSelector category, const TimelineEvent &event);

    // Hands the events from first to last second (both included) to handle,
    // in time order, those of one moment in the order they were added.
    void ForEach(std::int64_t first, std::int64_t last,
                 const std::function<void(KindSelector category, const TimelineEvent &event)> &handle);

private:
    sqlite3 *db = nullptr;
    sqlite3_stmt *insert = nullptr;
    std::int64_t added = 0;
};

} // namespace br

#endif

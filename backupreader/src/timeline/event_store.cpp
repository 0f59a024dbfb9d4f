#include "timeline/event_store.h"

#include <sqlite3.h>

namespace br {
namespace {

void Bind(sqlite3_stmt *statement, int at, const std::string &text)
{
    sqlite3_bind_text(statement, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string Column(sqlite3_stmt *statement, int at)
{
    const unsigned char *text = sqlite3_column_text(statement, at);
    return text == nullptr ? std::string() : std::string(reinterpret_cast<const char *>(text),
                                                         static_cast<std::size_t>(sqlite3_column_bytes(statement, at)));
}

} // namespace

EventStore::EventStore()
{
    // "" opens a temporary database on disk; a small cache keeps memory flat.
    if (sqlite3_open_v2("", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db,
                     "PRAGMA cache_size=-8192; PRAGMA temp_store=FILE; PRAGMA journal_mode=OFF;"
                     "CREATE TABLE events (seconds INTEGER, added INTEGER, category INTEGER, meaning TEXT, "
                     "message TEXT, person TEXT, id TEXT, deleted TEXT, once TEXT);"
                     "CREATE UNIQUE INDEX shown_once ON events (category, once) WHERE once <> '';"
                     "BEGIN",
                     nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO events VALUES (?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr) !=
            SQLITE_OK) {
        sqlite3_finalize(insert);
        insert = nullptr;
        sqlite3_close(db);
        db = nullptr;
    }
}

EventStore::~EventStore()
{
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

void EventStore::Add(KindSelector category, const TimelineEvent &event)
{
    if (insert == nullptr)
        return;
    sqlite3_bind_int64(insert, 1, event.seconds);
    sqlite3_bind_int64(insert, 2, ++added);
    sqlite3_bind_int(insert, 3, category);
    sqlite3_bind_text(insert, 4, event.meaning, -1, SQLITE_STATIC);
    Bind(insert, 5, event.message);
    Bind(insert, 6, event.person);
    Bind(insert, 7, event.id);
    Bind(insert, 8, event.deleted);
    Bind(insert, 9, event.once);
    sqlite3_step(insert);
    sqlite3_reset(insert);
}

void EventStore::ForEach(std::int64_t first, std::int64_t last,
                         const std::function<void(KindSelector category, const TimelineEvent &event)> &handle)
{
    if (db == nullptr)
        return;
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_stmt *select = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT seconds, category, meaning, message, person, id, deleted FROM events "
                           "WHERE seconds BETWEEN ? AND ? ORDER BY seconds, added",
                           -1, &select, nullptr) != SQLITE_OK)
        return;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> owned(select, sqlite3_finalize);
    sqlite3_bind_int64(select, 1, first);
    sqlite3_bind_int64(select, 2, last);
    TimelineEvent event;
    std::string meaning;
    while (sqlite3_step(select) == SQLITE_ROW) {
        event.seconds = sqlite3_column_int64(select, 0);
        meaning = Column(select, 2);
        event.meaning = meaning.c_str();
        event.message = Column(select, 3);
        event.person = Column(select, 4);
        event.id = Column(select, 5);
        event.deleted = Column(select, 6);
        handle(sqlite3_column_int(select, 1), event);
    }
}

} // namespace br

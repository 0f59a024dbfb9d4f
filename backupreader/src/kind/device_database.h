/*
** A device database inside a backup.  Without a -wal record it is opened in
** place, read-only and immutable: SQLite then never writes, never creates
** -wal, -shm or journal files beside it and never rolls a journal back.  An
** immutable open ignores a -wal, though, and recent rows live there; so when
** the catalogue holds "X-wal" beside "X", both (and "X-shm") are copied into a
** private folder and the copy is opened there, where SQLite may apply the WAL.
*/
#ifndef DEVICE_DATABASE_H
#define DEVICE_DATABASE_H

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "kind/private_copy.h"

struct sqlite3;

namespace br {

class Catalogue;

class DeviceDatabase {
public:
    // A row as SQLite hands it over: every column as text or null.
    using RowHandler = std::function<void(char **columns)>;

    // The database stored at path, opened in place; "" opens nothing.
    explicit DeviceDatabase(const std::string &path);

    // The database of domain and path in catalogue, with its -wal when the
    // catalogue has one.
    DeviceDatabase(const Catalogue &catalogue, std::string_view domain, std::string_view path);

    // The database of record index (npos opens nothing), likewise.
    DeviceDatabase(const Catalogue &catalogue, std::size_t index);

    ~DeviceDatabase();
    DeviceDatabase(const DeviceDatabase &) = delete;
    DeviceDatabase &operator=(const DeviceDatabase &) = delete;

    bool IsOpen() const { return db != nullptr; }

    // Runs sql and hands every row to row.  False on an error, after the rows
    // before it were handled; an empty result is true.
    bool Run(const char *sql, const RowHandler &row);

private:
    void Open(const std::string &uri);

    std::unique_ptr<PrivateCopy> copy; // outlives db: declared first
    sqlite3 *db = nullptr;
};

// The "file:" URI that opens path read-only and immutable.
std::string ReadOnlyUri(const std::string &path);

} // namespace br

#endif

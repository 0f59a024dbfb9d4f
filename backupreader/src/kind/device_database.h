/*
** A device database inside a backup, opened read-only and immutable: SQLite
** then never writes, never creates -wal, -shm or journal files beside the
** database and never rolls a journal back, so a backup stays exactly as it was
** even when its databases are in WAL mode, as devices write them.
*/
#ifndef DEVICE_DATABASE_H
#define DEVICE_DATABASE_H

#include <functional>
#include <string>

struct sqlite3;

namespace br {

class DeviceDatabase {
public:
    // A row as SQLite hands it over: every column as text or null.
    using RowHandler = std::function<void(char **columns)>;

    explicit DeviceDatabase(const std::string &path);
    ~DeviceDatabase();
    DeviceDatabase(const DeviceDatabase &) = delete;
    DeviceDatabase &operator=(const DeviceDatabase &) = delete;

    bool IsOpen() const { return db != nullptr; }

    // Runs sql and hands every row to row.  False on an error, after the rows
    // before it were handled; an empty result is true.
    bool Run(const char *sql, const RowHandler &row);

private:
    sqlite3 *db = nullptr;
};

// The "file:" URI that opens path read-only and immutable.
std::string ReadOnlyUri(const std::string &path);

} // namespace br

#endif

/*
** A device database inside a backup.  Without a -wal record it is opened in
** place, read-only and immutable: SQLite then never writes, never creates
** -wal, -shm or journal files beside it and never rolls a journal back.  An
** immutable open ignores a -wal, though, and recent rows live there; so when
** the catalogue holds "X-wal" beside "X", both (and "X-shm") are copied into a
** private folder and the copy is opened there, where SQLite may apply the WAL.
** Either way SQLite reads the file through a mapping: the readers' joins
** jump from page to page, and a page the kernel holds then costs no system
** call.
*/
#ifndef DEVICE_DATABASE_H
#define DEVICE_DATABASE_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kind/private_copy.h"

struct sqlite3;
struct sqlite3_stmt;

namespace br {

class Catalogue;

class DeviceDatabase {
public:
    // A row as SQLite hands it over: every column as text or null.
    using RowHandler = std::function<void(char **columns)>;

    // A row of Select, read by column name; a name that was not selected, or
    // that the table lacks, reads as NULL.
    class Row {
    public:
        Row(sqlite3_stmt *statement, const std::vector<const char *> &names) : statement(statement), names(names) {}
        bool IsNull(const char *name) const;
        std::int64_t Integer(const char *name) const; // 0 for NULL
        double Real(const char *name) const;          // 0 for NULL
        std::string Text(const char *name) const;     // the bytes of text or blob; "" for NULL
        std::string_view Bytes(const char *name) const; // the same, valid until the next row

    private:
        int Index(const char *name) const; // -1 when not selected

        sqlite3_stmt *statement;
        const std::vector<const char *> &names;
    };
    using NamedRowHandler = std::function<void(const Row &row)>;

    // The rows of a query, stepped by the reader: several can be read side by
    // side (merged by their order).  Names are the result columns in order.
    class Cursor {
    public:
        Cursor(DeviceDatabase &db, const std::string &sql, const std::vector<const char *> &names);
        // Moves to the next row; false at the end and on an error.
        bool Next();
        const Row &Current() const { return row; }
        // True when the query could not be run to its end.
        bool Failed() const { return failed; }

    private:
        static sqlite3_stmt *Prepare(DeviceDatabase &db, const std::string &sql);

        DeviceDatabase &db;
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> statement;
        Row row;
        bool failed;
    };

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

    // The file SQLite reads and its -wal ("" when there is none), for readers
    // of the file itself.
    const std::string &MainPath() const { return mainPath; }
    const std::string &WalPath() const { return walPath; }

    // The connection, for statements that bind values; null when not open.
    sqlite3 *Connection() const { return db; }

    // Runs sql and hands every row to row.  False on an error, after the rows
    // before it were handled; an empty result is true.
    bool Run(const char *sql, const RowHandler &row);

    // The columns of table, in table order; empty when there is no such table.
    std::vector<std::string> Columns(const char *table);

    // prefix + name when present holds name, else "NULL": a query can then
    // name columns that older versions of a table lack.
    static std::string ColumnOrNull(const std::vector<std::string> &present, const std::string &prefix,
                                    const char *name);

    // Runs "select <columns> from <table> <rest>", where each of columns that
    // table lacks reads as NULL, and hands every row to row.  False when the
    // table is missing or on an error, after the rows before it were handled
    // (a corrupt page mid-query keeps what was read).  Names are the reader's
    // constants, never input.
    bool Select(const char *table, const std::vector<const char *> &columns, const char *rest,
                const NamedRowHandler &row);

    // Runs sql, whose result columns are names in order, and hands every row
    // to row; false on an error, after the rows before it were handled.
    bool Query(const std::string &sql, const std::vector<const char *> &names, const NamedRowHandler &row);

private:
    void Open(const std::string &uri);

    // After a call into SQLite: when rc says the file is damaged (not the
    // missing table or column of another generation), the catalogue's
    // warnings name the database and SQLite's error, once.
    void Check(int rc);

    std::unique_ptr<PrivateCopy> copy; // outlives db: declared first
    sqlite3 *db = nullptr;
    const Catalogue *catalogue = nullptr; // where warnings go; none for a bare path
    std::string name;                     // the database's path on the device
    std::string mainPath, walPath;
    bool warned = false;
};

// The "file:" URI that opens path read-only and immutable.
std::string ReadOnlyUri(const std::string &path);

} // namespace br

#endif

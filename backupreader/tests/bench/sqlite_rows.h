/*
** Rows of a database as SQLite hands them over, and as the file format
** stores them: the ground truth the carving benchmarks compare with.
*/
#ifndef SQLITE_ROWS_H
#define SQLITE_ROWS_H

#include <cstring>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace bench {

// One value as SQLite hands it over.
struct Value {
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string bytes;

    bool operator==(const Value &o) const
    {
        return type == o.type && integer == o.integer && std::memcmp(&real, &o.real, sizeof real) == 0 &&
               bytes == o.bytes;
    }
};
using Row = std::vector<Value>;

struct Column {
    std::string name, type;
    bool notNull, rowid;
};

// Runs sql on db; a failure ends the benchmark.
void Exec(sqlite3 *db, const std::string &sql);

std::vector<Row> Rows(sqlite3 *db, const std::string &sql);

// The columns of table, rowid marking its lone INTEGER PRIMARY KEY.
std::vector<Column> Columns(sqlite3 *db, const char *table);

// The record body of row as the file format lays it out (the INTEGER
// PRIMARY KEY is stored as NULL; 0 and 1 take no bytes).
std::string Body(const Row &row, const std::vector<Column> &columns);

} // namespace bench

#endif

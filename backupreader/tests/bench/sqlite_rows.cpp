#include "bench/sqlite_rows.h"

#include <cstdio>
#include <cstdlib>

namespace bench {
namespace {

Value ColumnValue(sqlite3_stmt *statement, int i)
{
    Value value;
    value.type = sqlite3_column_type(statement, i);
    if (value.type == SQLITE_INTEGER)
        value.integer = sqlite3_column_int64(statement, i);
    else if (value.type == SQLITE_FLOAT)
        value.real = sqlite3_column_double(statement, i);
    else if (value.type != SQLITE_NULL)
        value.bytes.assign(static_cast<const char *>(sqlite3_column_blob(statement, i)),
                           static_cast<std::size_t>(sqlite3_column_bytes(statement, i)));
    return value;
}

} // namespace

void Exec(sqlite3 *db, const std::string &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "carve_bench: %s: %s\n", sql.substr(0, 80).c_str(), error);
        std::exit(1);
    }
}

std::vector<Row> Rows(sqlite3 *db, const std::string &sql)
{
    std::vector<Row> rows;
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        Row row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            row.push_back(ColumnValue(statement, i));
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    return rows;
}

std::vector<Column> Columns(sqlite3 *db, const char *table)
{
    std::vector<Column> columns;
    int keys = 0;
    for (const Row &row : Rows(db, std::string("select name,upper(type),\"notnull\",pk from pragma_table_info('") +
                                       table + "')")) {
        columns.push_back({row[0].bytes, row[1].bytes, row[2].integer != 0, row[3].integer != 0 && row[1].bytes == "INTEGER"});
        keys += row[3].integer != 0;
    }
    if (keys != 1)
        for (Column &column : columns)
            column.rowid = false;
    return columns;
}

std::string Body(const Row &row, const std::vector<Column> &columns)
{
    std::string body;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const Value &v = row[i];
        if (columns[i].rowid || v.type == SQLITE_NULL)
            continue;
        if (v.type == SQLITE_INTEGER) {
            if (v.integer == 0 || v.integer == 1)
                continue;
            const sqlite3_int64 u = v.integer < 0 ? ~v.integer : v.integer;
            const int length = u <= 127 ? 1 : u <= 32767 ? 2 : u <= 8388607 ? 3 : u <= 2147483647 ? 4
                               : u <= 140737488355327LL ? 6 : 8;
            for (int k = length - 1; k >= 0; --k)
                body += static_cast<char>((static_cast<unsigned long long>(v.integer) >> (8 * k)) & 0xFF);
        } else if (v.type == SQLITE_FLOAT) {
            unsigned long long bits;
            std::memcpy(&bits, &v.real, sizeof bits);
            for (int k = 7; k >= 0; --k)
                body += static_cast<char>((bits >> (8 * k)) & 0xFF);
        } else {
            body += v.bytes;
        }
    }
    return body;
}

} // namespace bench

/*
** What a row of one table can look like, taken from the database's own
** schema: the columns in order with their declared affinity, NOT NULL, and
** which one is the INTEGER PRIMARY KEY (stored as NULL in the record, its
** value being the cell's rowid).  A reader adds what the schema cannot say:
** the range its date columns keep to, and the columns that name a row, so
** that an earlier version of a live row is not taken for a deleted one.
*/
#ifndef TABLE_SHAPE_H
#define TABLE_SHAPE_H

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "carve/sqlite_bytes.h"

namespace br {
class DeviceDatabase;
}

namespace br::carve {

struct ColumnShape {
    std::string name;
    char affinity = 'B'; // 'I'nteger, 'T'ext, 'B'lob (none), 'R'eal, 'N'umeric
    bool notNull = false;
    bool rowid = false;
    std::int64_t least = std::numeric_limits<std::int64_t>::min(); // for non-zero numbers
    std::int64_t most = std::numeric_limits<std::int64_t>::max();
    bool date = false;
};

// An index of the table: its columns in order and the root of its b-tree.
struct IndexShape {
    std::vector<std::size_t> columns;
    std::uint32_t root = 0;
};

// 2100-01-01 in seconds since 2001: no date column of the device's holds a later one.
constexpr std::int64_t kCocoa2100 = 3155760000LL;

// text as an SQL literal (quote ') or name (quote "): the quote doubled inside.
std::string QuotedSql(const std::string &text, char quote);

class TableShape {
public:
    // The shape of table in db; no columns when there is no such table.
    TableShape(DeviceDatabase &db, const char *table);

    const std::string &Table() const { return table; }
    const std::vector<ColumnShape> &Columns() const { return columns; }
    const std::vector<std::size_t> &Identity() const { return identity; }
    // The index on a text identity of one column, which maps it to the
    // rowid; null when the table has none.
    const IndexShape *IdentityIndex() const;

    // Non-zero numbers of column lie in [least, most].
    TableShape &Range(const char *column, std::int64_t least, std::int64_t most);
    // The same for a date column: every row sets one of them.
    TableShape &Date(const char *column, std::int64_t least, std::int64_t most);
    // Every row sets these columns, as if they were declared NOT NULL.
    TableShape &Require(const std::vector<const char *> &names);
    // These columns together name a row: a row that shares them with a live
    // row is an earlier state of it.
    TableShape &Identify(const std::vector<const char *> &names);

    // Records written before later columns were added hold fewer.
    std::size_t LeastColumns() const { return (columns.size() * 2 + 2) / 3; }
    // Whether column can hold a value of serial type.
    bool Allows(std::size_t column, std::int64_t type) const;
    // Whether value is one column could hold (its type already allowed).
    bool Plausible(std::size_t column, const FieldValue &value) const;
    // Whether a row of fields, one per column, sets a date where the table
    // has date columns: every row of such a table does.
    bool Dated(const std::vector<FieldValue> &fields) const;

private:
    std::size_t Index(const char *name) const;
    void ReadIndexes(DeviceDatabase &db);

    std::string table;
    std::vector<ColumnShape> columns;
    std::vector<std::size_t> identity;
    std::vector<IndexShape> indexes;
};

} // namespace br::carve

#endif

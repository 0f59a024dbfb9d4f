/*
** Deleted rows made readable by SQL: the rows of a table that its files
** still hold (CarveRows) and that are neither a live row nor an earlier
** state of one go into a temporary table of the same columns, plus
** "recovered_partly" (1 where a column was lost), so that a reader queries
** them with the joins it uses for live rows.  The temporary table lives in
** memory and goes with the connection; the database is not written.
*/
#ifndef RECOVERED_TABLE_H
#define RECOVERED_TABLE_H

#include <cstddef>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "kind/device_database.h"

#include "carve/record_reader.h"
#include "carve/table_shape.h"

namespace br::carve {

// The temporary table's name for table, "recovered_<table>": no table of the
// device's databases is named so, and SQL finds it by that name alone.
std::string RecoveredTableName(const std::string &table);

// Carves shape's table out of db's files into its temporary table (made even
// when nothing is found); how many rows it holds, or 0 when it could not be
// made.
std::size_t LoadRecoveredRows(DeviceDatabase &db, const TableShape &shape);

// The same for one of the device's tables (DeviceTableShape).
std::size_t LoadRecoveredRows(DeviceDatabase &db, const char *table);

// Carves one of the device's tables out of db's files on a thread of its
// own, started at once, so that reading the live rows meanwhile hides its
// cost; Load then fills the temporary table as LoadRecoveredRows does.
class CarvingAhead {
public:
    // db's files must stay while it carves: the future waits for its thread when it goes.
    CarvingAhead(DeviceDatabase &db, const char *table);
    CarvingAhead(const CarvingAhead &) = delete;
    CarvingAhead &operator=(const CarvingAhead &) = delete;

    // Waits for the carving; how many rows the temporary table holds.  Once.
    std::size_t Load(DeviceDatabase &db);

private:
    TableShape shape;
    std::future<std::vector<CarvedRow>> rows;
};

// Loads table's deleted rows, then selects columns from them as
// DeviceDatabase::Select selects from the table itself.
bool SelectRecovered(DeviceDatabase &db, const char *table, const std::vector<const char *> &columns,
                     const char *rest, const std::function<void(const DeviceDatabase::Row &row)> &row);

} // namespace br::carve

#endif

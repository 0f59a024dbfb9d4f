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
#include <string>

#include "carve/table_shape.h"

namespace br {
class DeviceDatabase;
}

namespace br::carve {

// The temporary table's name for table, "recovered_<table>": no table of the
// device's databases is named so, and SQL finds it by that name alone.
std::string RecoveredTableName(const std::string &table);

// Carves shape's table out of db's files into its temporary table (made even
// when nothing is found); how many rows it holds, or 0 when it could not be
// made.
std::size_t LoadRecoveredRows(DeviceDatabase &db, const TableShape &shape);

} // namespace br::carve

#endif

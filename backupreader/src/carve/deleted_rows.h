/*
** Finds the rows of one table that its database file still holds outside
** the table: on free pages, in the free space of pages in use (freeblocks
** and unallocated space), and in every older version of a page that a WAL
** keeps.  The same row found in several places is given once, the most
** complete reading first.  Whether a row is still live is for the caller to
** ask the database (LoadRecoveredRows).
*/
#ifndef DELETED_ROWS_H
#define DELETED_ROWS_H

#include <vector>

#include "carve/database_image.h"
#include "carve/record_reader.h"
#include "carve/table_shape.h"

namespace br::carve {

std::vector<CarvedRow> CarveRows(const DatabaseImage &image, const TableShape &shape);

} // namespace br::carve

#endif

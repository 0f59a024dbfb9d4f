/*
** The rowids that a table's identity index still tells for rows carved
** without their own (a cell whose first bytes were overwritten loses its
** rowid first).  An index entry is the key followed by the rowid; the entry
** of a deleted row stays on the index's pages as the row stays on the
** table's: listed on older versions of a page and on free pages, and in free
** space, where freeing it overwrote its first four bytes (the payload length
** and the whole record header of a short one-column key).  There the rowid's
** length is read from where the entry ends: four bytes before the next
** entry's key, or the end of the free space.  A key that two entries give
** different rowids, and a rowid another row holds, are not taken.
*/
#ifndef INDEX_ROWIDS_H
#define INDEX_ROWIDS_H

#include <vector>

#include "carve/database_image.h"
#include "carve/record_reader.h"
#include "carve/table_shape.h"

namespace br::carve {

// Gives rows without a rowid the one their identity's index entry names.
void FindRowidsInIndex(const DatabaseImage &image, const TableShape &shape, std::vector<CarvedRow> &rows);

// Sets row's rowid, and the column that stands for it, to rowid.
void SetRowid(CarvedRow &row, std::int64_t rowid, const TableShape &shape);
// Takes a rowid read elsewhere back: the row's is lost.
void ForgetRowid(CarvedRow &row, const TableShape &shape);

} // namespace br::carve

#endif

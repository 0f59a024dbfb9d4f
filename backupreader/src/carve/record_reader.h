/*
** Reads one table's records out of cells that are no longer part of it:
** whole cells (payload length, rowid, record) on older pages and in free
** space, and cells whose first four bytes a freeblock header overwrote.
** A record is taken only when it fits the table's shape exactly (column
** count, a serial type each column can hold, plausible values, a length
** that ends inside the space it was found in); lost header fields are
** rebuilt only where the shape leaves a single reading.  Payload that spilled
** to overflow pages is followed only through pages that are free now, as the
** deleted row left them; where the chain is gone the columns it held are
** lost, never guessed.
*/
#ifndef RECORD_READER_H
#define RECORD_READER_H

#include <cstdint>
#include <vector>

#include "carve/database_image.h"
#include "carve/table_shape.h"

namespace br::carve {

struct CarvedRow {
    bool rowidKnown = false;
    std::int64_t rowid = 0;
    std::vector<FieldValue> fields; // one per column; Kind::Lost where nothing is left
    bool partly = false;            // a column other than the rowid was lost
    bool rowidFound = false;        // the rowid came from elsewhere than the row's own cell

    bool SameValues(const CarvedRow &other) const { return fields == other.fields; }
};

class RecordReader {
public:
    RecordReader(const DatabaseImage &image, const TableShape &shape);

    // The cell that begins at at of page and ends by end; cellEnd is where it
    // ends.  listed: a page's pointer array names the cell, so that its bounds
    // are sure and it may be a row written before columns were added, with
    // fewer; in free space a record must have them all.
    bool WholeCell(Bytes page, std::size_t at, std::size_t end, bool listed, CarvedRow &row, std::size_t &cellEnd) const;

    // The same for a cell whose bytes [at, at + 4) were overwritten.
    bool OverwrittenCell(Bytes page, std::size_t at, std::size_t end, CarvedRow &row, std::size_t &cellEnd) const;

    // The fewest bytes a cell in free space takes: its payload length and
    // rowid, a record header with a type for every column, a body.
    std::size_t LeastFreeCell() const { return leastFreeCell; }

private:
    struct Layout {
        std::size_t headerAt;   // where the record (its header size) begins
        std::size_t typesAt;    // the first serial type that is there to read
        std::size_t lostTypes;  // serial types before typesAt that were overwritten
        std::int64_t headerSize; // -1 when overwritten
        std::int64_t payload;    // -1 when unknown
        bool listed;
    };
    bool Record(Bytes page, const Layout &layout, std::size_t end, CarvedRow &row, std::size_t &cellEnd) const;
    // Decodes row's fields from a payload's bytes, its record body at offset
    // (types: the record's serial types); false when a value could not be.
    bool Fields(const std::string &bytes, std::size_t offset, CarvedRow &row) const;
    // The bytes of the payload after the local part; fewer when the chain is gone.
    std::string Overflow(std::uint32_t first, std::size_t wanted) const;
    std::size_t LocalSize(std::int64_t payload) const;

    const DatabaseImage &image;
    const TableShape &shape;
    std::size_t leastFreeCell;
    mutable std::vector<std::int64_t> types; // of the record being read, kept to spare allocations
};

} // namespace br::carve

#endif

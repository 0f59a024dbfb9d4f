/*
** One b-tree page as the file format lays it out: an 8-byte header (type 13
** for a table leaf, 5 for a table interior page, 10 and 2 for an index's;
** an interior page's header adds the right-most child's number: 12 bytes;
** first freeblock, cell count, start of the cell content area, fragmented
** bytes), the cell pointer array, then the cells from the end.  Deleted
** cells stay behind in freeblocks (each begins with the offset of the next
** and its own size) and in the unallocated space between the pointer array
** and the content area; an interior page keeps there the cells it held as a
** leaf before the tree grew.  Every offset is checked against the page; a
** page of no b-tree has no cells and no free space.
*/
#ifndef BTREE_PAGE_H
#define BTREE_PAGE_H

#include <cstdint>
#include <vector>

#include "carve/sqlite_bytes.h"

namespace br::carve {

struct FreeRegion {
    std::size_t begin, end; // offsets in the page
};

class BtreePage {
public:
    // page 1 keeps the 100-byte file header before its own.
    BtreePage(Bytes page, std::uint32_t number, std::uint32_t usableSize);

    // A leaf or an interior page of a table: one that may hold old rows.
    bool IsTable() const { return table; }
    // A leaf or an interior page of an index: one that may hold old entries.
    bool IsIndex() const { return index; }
    Bytes Content() const { return bytes; }
    // Where the rows of a table leaf, or the entries of an index page, begin
    // (an index's interior cells are entries too; their child's number comes
    // first and is passed by), each inside the page.
    std::vector<std::size_t> Cells() const;
    // The freeblocks, then the unallocated space, as ranges of the page.
    const std::vector<FreeRegion> &FreeRegions() const { return free; }
    // The pages an interior page points to.
    std::vector<std::uint32_t> Children() const;

private:
    Bytes bytes; // the usable part of the page
    bool table = false, index = false, interior = false;
    std::size_t header = 0, count = 0, content = 0; // where the page's header is, its cells, where they begin
    std::vector<FreeRegion> free;
};

} // namespace br::carve

#endif

#include "carve/btree_page.h"

namespace br::carve {
namespace {

const std::uint8_t kTableLeaf = 13, kTableInterior = 5, kIndexLeaf = 10, kIndexInterior = 2;

} // namespace

BtreePage::BtreePage(Bytes page, std::uint32_t number, std::uint32_t usableSize)
    : bytes(page.substr(0, usableSize)), header(number == 1 ? 100 : 0)
{
    if (bytes.size() < header + 12)
        return;
    const std::uint8_t type = bytes[header];
    if (type != kTableLeaf && type != kTableInterior && type != kIndexLeaf && type != kIndexInterior)
        return;
    interior = type == kTableInterior || type == kIndexInterior;
    const std::uint8_t *at = bytes.data() + header;
    count = Get16(at + 3);
    const std::size_t pointers = header + (interior ? 12 : 8);
    content = Get16(at + 5);
    if (content == 0)
        content = 65536;
    if (pointers + 2 * count > bytes.size() || content < pointers + 2 * count || content > bytes.size())
        return;
    table = type == kTableLeaf || type == kTableInterior;
    index = !table;
    // Freeblocks come in ascending order; the chain ends where it stops rising.
    for (std::size_t block = Get16(at + 1), least = content; block != 0;) {
        if (block < least || block + 4 > bytes.size())
            break;
        const std::size_t size = Get16(bytes.data() + block + 2);
        if (size < 4 || block + size > bytes.size())
            break;
        free.push_back({block, block + size});
        least = block + size;
        block = Get16(bytes.data() + block);
    }
    if (content > pointers + 2 * count)
        free.push_back({pointers + 2 * count, content});
}

std::vector<std::size_t> BtreePage::Cells() const
{
    std::vector<std::size_t> cells;
    // A table's interior cells point to children; no row is one of them.
    if (!index && (!table || interior))
        return cells;
    const std::size_t pointers = header + (interior ? 12 : 8), skip = interior ? 4 : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t cell = Get16(bytes.data() + pointers + 2 * i);
        if (cell >= content && cell + skip < bytes.size())
            cells.push_back(cell + skip);
    }
    return cells;
}

std::vector<std::uint32_t> BtreePage::Children() const
{
    std::vector<std::uint32_t> children;
    if (!interior || !(table || index))
        return children;
    const std::size_t pointers = header + 12;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t cell = Get16(bytes.data() + pointers + 2 * i);
        if (cell >= content && cell + 4 <= bytes.size())
            children.push_back(Get32(bytes.data() + cell));
    }
    children.push_back(Get32(bytes.data() + header + 8));
    return children;
}

} // namespace br::carve

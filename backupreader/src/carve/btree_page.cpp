#include "carve/btree_page.h"

namespace br::carve {
namespace {

const std::uint8_t kTableLeaf = 13, kTableInterior = 5, kIndexLeaf = 10, kIndexInterior = 2;

} // namespace

BtreePage::BtreePage(Bytes page, std::uint32_t number, std::uint32_t usableSize)
    : bytes(page.substr(0, usableSize))
{
    const std::size_t header = number == 1 ? 100 : 0;
    if (bytes.size() < header + 12)
        return;
    const std::uint8_t type = bytes[header];
    if (type != kTableLeaf && type != kTableInterior && type != kIndexLeaf && type != kIndexInterior)
        return;
    const bool interior = type == kTableInterior || type == kIndexInterior;
    const std::uint8_t *at = bytes.data() + header;
    const std::size_t count = Get16(at + 3), pointers = header + (interior ? 12 : 8);
    std::size_t content = Get16(at + 5);
    if (content == 0)
        content = 65536;
    if (pointers + 2 * count > bytes.size() || content < pointers + 2 * count || content > bytes.size())
        return;
    table = type == kTableLeaf || type == kTableInterior;
    index = !table;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t cell = Get16(bytes.data() + pointers + 2 * i);
        if (cell < content || cell + (interior ? 4 : 0) >= bytes.size())
            continue;
        if (interior)
            children.push_back(Get32(bytes.data() + cell));
        // A table's interior cells point to children; no row is one of them.
        if (type != kTableInterior)
            cells.push_back(cell + (interior ? 4 : 0));
    }
    if (interior)
        children.push_back(Get32(at + 8));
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

} // namespace br::carve

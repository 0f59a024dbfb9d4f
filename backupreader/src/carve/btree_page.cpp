#include "carve/btree_page.h"

namespace br::carve {
namespace {

const std::uint8_t kTableLeaf = 13, kTableInterior = 5;

} // namespace

BtreePage::BtreePage(Bytes page, std::uint32_t number, std::uint32_t usableSize)
    : bytes(page.substr(0, usableSize))
{
    const std::size_t header = number == 1 ? 100 : 0;
    if (bytes.size() < header + 12 || (bytes[header] != kTableLeaf && bytes[header] != kTableInterior))
        return;
    const bool interior = bytes[header] == kTableInterior;
    const std::uint8_t *at = bytes.data() + header;
    // An interior page's header ends with the right-most child's number.
    const std::size_t count = Get16(at + 3), pointers = header + (interior ? 12 : 8);
    std::size_t content = Get16(at + 5);
    if (content == 0)
        content = 65536;
    if (pointers + 2 * count > bytes.size() || content < pointers + 2 * count || content > bytes.size())
        return;
    leaf = !interior;
    table = true;
    // An interior page's cells point to children; no row is one of them.
    for (std::size_t i = 0; i < count && leaf; ++i) {
        const std::size_t cell = Get16(bytes.data() + pointers + 2 * i);
        if (cell >= content && cell < bytes.size())
            cells.push_back(cell);
    }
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

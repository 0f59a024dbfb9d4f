/*
 * Hands out text memory by moving a pointer through blocks of 65536 bytes, and lets Interner keep
 * one copy per distinct text. A growing block list moves just the owning pointers, so earlier
 * views stay valid.
 */
#include "util/arena.h"

#include <cstring>

namespace br {

char *Arena::Allocate(std::size_t size)
{
    // The old block's tail is given up: with 10 bytes left, a request for 20 opens a new block and
    // leaves 65516.
    if (size > left) {
        // A string longer than a block gets a block of its own.
        const std::size_t blockSize = size > kBlockSize ? size : kBlockSize;
        blocks.emplace_back(new char[blockSize]);
        next = blocks.back().get();
        left = blockSize;
    }
    char *room = next;
    next += size;
    left -= size;
    return room;
}

std::string_view Arena::Store(std::string_view text)
{
    if (text.empty())
        return std::string_view();
    char *room = Allocate(text.size());
    std::memcpy(room, text.data(), text.size());
    return std::string_view(room, text.size());
}

void Arena::Clear()
{
    blocks.clear();
    next = nullptr;
    left = 0;
}

std::string_view Interner::Intern(std::string_view text)
{
    auto found = texts.find(text);
    // The set must hold the arena's copy, as the caller's text may not last.
    if (found == texts.end())
        found = texts.insert(arena.Store(text)).first;
    return *found;
}

} // namespace br

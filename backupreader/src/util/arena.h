/*
** An append-only store of text for readers that keep many small strings for
** as long as they live: one allocation per block instead of one per string,
** and views that stay valid until the arena goes.
*/
#ifndef ARENA_H
#define ARENA_H

#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace br {

class Arena {
public:
    Arena() = default;
    Arena(const Arena &) = delete;
    Arena &operator=(const Arena &) = delete;

    // Room for size bytes, valid as long as the arena.
    char *Allocate(std::size_t size);

    // A copy of text kept in the arena.
    std::string_view Store(std::string_view text);

    // Frees every block: what was stored is gone.
    void Clear();

private:
    static constexpr std::size_t kBlockSize = 1 << 16;

    std::vector<std::unique_ptr<char[]>> blocks;
    char *next = nullptr;
    std::size_t left = 0;
};

// One copy per distinct text, for texts that repeat (the domains of a catalogue).
class Interner {
public:
    explicit Interner(Arena &arena) : arena(arena) {}

    // The kept copy of text, made on first sight.
    std::string_view Intern(std::string_view text);

    // Forgets every text, before its arena is cleared.
    void Clear() { texts.clear(); }

private:
    Arena &arena;
    std::unordered_set<std::string_view> texts;
};

} // namespace br

#endif

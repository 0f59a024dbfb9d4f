/*
** The reactions on messages: tapbacks, iOS 18's any-emoji reactions and
** stickers placed on a message are rows of their own that name their target
** by GUID ("p:<part>/<GUID>", "bp:<GUID>" or the bare GUID).  Read in date
** order, each member's latest tapback on a message stands (a removal,
** 3000-3999, takes it away); stickers add up.
*/
#ifndef REACTIONS_H
#define REACTIONS_H

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace br {

struct Reaction {
    std::string kind;  // "love", …, an emoji, "sticker"
    std::int64_t by;   // the reacting handle's ROWID; 0 for the owner
    std::int64_t date; // as stored
};

class Reactions {
public:
    // Places the reaction of a row of type on target (a GUID), by a
    // handle's ROWID (0: the owner); rows are placed in date order.
    void Place(std::string_view target, std::int64_t type, std::string_view emoji, std::int64_t by,
               std::int64_t date);

    void Clear();

    // The reactions standing on the message of guid, or null.
    const std::vector<Reaction> *On(std::string_view guid) const;

    // The GUID a target names, without its part prefix.
    static std::string_view TargetGuid(std::string_view target);

private:
    // Keyed by views of guids_, whose strings never move: a lookup by a
    // row's bytes then makes no string.
    std::deque<std::string> guids_;
    std::unordered_map<std::string_view, std::vector<Reaction>> byTarget_;
};

} // namespace br

#endif

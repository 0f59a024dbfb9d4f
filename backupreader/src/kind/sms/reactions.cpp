/*
 * Keeps, for each message GUID, the reactions left standing after rows are placed one by one.
 * Place relies on date order, because a later tapback or removal overwrites what the same member
 * left before. It uses its target as given, so a prefix has to be taken off with TargetGuid first
 * for On to find the entry.
 */
#include "kind/sms/reactions.h"

#include <algorithm>

#include "kind/sms/message_details.h"

namespace br {

std::string_view Reactions::TargetGuid(std::string_view target)
{
    if (target.substr(0, 3) == "bp:")
        return target.substr(3);
    // "p:0/ABC" gives "ABC"; without a slash the result is empty, which Place ignores.
    if (target.substr(0, 2) == "p:") {
        const std::size_t slash = target.find('/');
        return slash == std::string_view::npos ? std::string_view() : target.substr(slash + 1);
    }
    return target;
}

void Reactions::Clear()
{
    // The map goes first, as its keys view the strings in guids_.
    byTarget_.clear();
    guids_.clear();
}

void Reactions::Place(std::string_view target, std::int64_t type, std::string_view emoji, std::int64_t by,
                      std::int64_t date)
{
    if (target.empty())
        return;
    const std::string kind = ReactionKind(type, emoji);
    if (kind.empty() && !IsReactionRemoval(type))
        return;
    auto slot = byTarget_.find(target);
    // The key must view the copy in guids_, since the caller's bytes may not outlive the call.
    if (slot == byTarget_.end())
        slot = byTarget_.emplace(guids_.emplace_back(target), std::vector<Reaction>()).first;
    std::vector<Reaction> &on = slot->second;
    if (kind != "sticker") // one tapback a member: a new one or a removal replaces it
        on.erase(std::remove_if(on.begin(), on.end(),
                                [by](const Reaction &reaction) { return reaction.by == by && reaction.kind != "sticker"; }),
                 on.end());
    if (!kind.empty())
        on.push_back({kind, by, date});
}

const std::vector<Reaction> *Reactions::On(std::string_view guid) const
{
    if (byTarget_.empty())
        return nullptr;
    auto found = byTarget_.find(guid);
    // A removal can leave an empty list behind, which counts as no reactions.
    return found == byTarget_.end() || found->second.empty() ? nullptr : &found->second;
}

} // namespace br

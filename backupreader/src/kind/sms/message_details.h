/*
** What a message row says beyond its text: the earlier versions of an edited
** message, the effect it was sent with, what its balloon is, what a reaction
** row means, and the sentence of a group event.  Pure functions of the
** stored values.
*/
#ifndef MESSAGE_DETAILS_H
#define MESSAGE_DETAILS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace br {

struct EarlierVersion {
    std::string text;
    double date = 0; // Cocoa seconds
};

// message_summary_info ("ec": part → versions from the original to the
// current one): every version before the current one of each edited part,
// parts in order.  Empty when the blob is none or malformed.
std::vector<EarlierVersion> EarlierVersions(std::string_view summaryInfo);

// expressive_send_style_id as people name the effect ("slam", "invisible
// ink", "confetti"); an unknown one by the last word of its id; "" for none.
std::string EffectName(std::string_view styleId);

// balloon_bundle_id: "link" for a web link, "location" for a shared place,
// else "app" with the app's name in app; "" for none.
const char *BalloonKind(std::string_view bundleId, std::string &app);

// The reaction an associated_message_type 1000 or 2000-2999 places ("love",
// "like", …, the emoji of an any-emoji reaction, "sticker"); "" for a row that
// places none (a removal, or a plain message).
std::string ReactionKind(std::int64_t type, std::string_view emoji);

// A reaction, its removal or a sticker placed on a message is a row of its
// own, not a message.
inline bool IsReactionRow(std::int64_t type)
{
    return type == 1000 || (type >= 2000 && type < 4000);
}

// True for 3000-3999: the removal of the member's reaction.
inline bool IsReactionRemoval(std::int64_t type)
{
    return type >= 3000 && type < 4000;
}

// The group event of item_type and group_action_type as a sentence ("Anna
// added Ben", "Anna named the conversation “Paris trip”"), actor and other
// already named; "" for a row that is no group event this knows.
std::string GroupEventText(std::int64_t itemType, std::int64_t actionType, const std::string &actor,
                           const std::string &other, std::string_view title);

} // namespace br

#endif

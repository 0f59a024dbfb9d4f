#include "kind/sms/message_details.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "kind/sms/typedstream.h"
#include "plist/binary_plist.h"
#include "util/utils.h"

namespace br {
namespace {

// In kEffects the suffix may match any ending of the id; in kApps it has to equal the whole last
// word.
struct Name {
    const char *suffix;
    const char *name;
};

// Bubble effects end the id "com.apple.MobileSMS.expressivesend.<x>", screen
// effects "com.apple.messages.effect.<x>".
const Name kEffects[] = {
    {".impact", "slam"},           {".loud", "loud"},
    {".gentle", "gentle"},         {".invisibleink", "invisible ink"},
    {"CKConfettiEffect", "confetti"}, {"CKEchoEffect", "echo"},
    {"CKFireworksEffect", "fireworks"}, {"CKHappyBirthdayEffect", "balloons"},
    {"CKHeartEffect", "love"},     {"CKLasersEffect", "lasers"},
    {"CKShootingStarEffect", "shooting star"}, {"CKSparklesEffect", "celebration"},
    {"CKSpotlightEffect", "spotlight"},
};

const Name kApps[] = {
    {"DigitalTouchBalloonProvider", "Digital Touch"},
    {"HandwritingProvider", "Handwriting"},
    {"PeerPaymentMessagesExtension", "Apple Cash"},
    {"PhotosMessagesApp", "Photos"},
    {"ActivityMessagesApp", "Fitness"},
};

// Indexed by type - 2000, so the order is fixed by the stored codes.
const char *const kTapbacks[] = {"love", "like", "dislike", "laugh", "emphasis", "question"};

// The last word of a dotted id, after any ":".
std::string_view LastWord(std::string_view id)
{
    // The colon is cut first, so the dot is searched only behind it: "a.b:c.PhotosMessagesApp"
    // gives "PhotosMessagesApp".
    const std::size_t colon = id.rfind(':');
    if (colon != std::string_view::npos)
        id = id.substr(colon + 1);
    const std::size_t dot = id.rfind('.');
    return dot == std::string_view::npos ? id : id.substr(dot + 1);
}

bool ContainsNoCase(std::string_view text, std::string_view needle)
{
    // tolower is undefined for negative char values, hence the casts.
    return std::search(text.begin(), text.end(), needle.begin(), needle.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

} // namespace

std::vector<EarlierVersion> EarlierVersions(std::string_view summaryInfo)
{
    std::vector<EarlierVersion> earlier;
    BinaryPlist plist;
    if (summaryInfo.empty() || !plist.Open(summaryInfo.data(), summaryInfo.size()))
        return earlier;
    const std::uint64_t edits = plist.Lookup(plist.Top(), "ec");
    // Parts by their index, which the keys spell in decimal.
    std::vector<std::pair<long, std::uint64_t>> parts;
    plist.ForEach(edits, [&parts](std::string_view key, std::uint64_t versions) {
        const std::string digits(key);
        char *end = nullptr;
        const long part = std::strtol(digits.c_str(), &end, 10);
        // Only a key read to its end counts: "1x" stops at the x and is skipped, as is an empty
        // key.
        if (!digits.empty() && *end == '\0')
            parts.emplace_back(part, versions);
    });
    // Numeric order puts part 2 before part 10, which sorting the keys as text would not.
    std::sort(parts.begin(), parts.end());
    for (const auto &part : parts) {
        const std::uint64_t count = plist.ReferenceCount(part.second);
        // Written as i + 1 < count because count - 1 would wrap for an empty list. Of three
        // versions, 0 and 1 are taken and the current one, 2, is left.
        for (std::uint64_t i = 0; i + 1 < count; ++i) {
            const std::uint64_t version = plist.Element(part.second, i);
            const auto body = plist.Bytes(plist.Lookup(version, "t"));
            const auto date = plist.Real(plist.Lookup(version, "d"));
            // A version lacking its text or date is still listed, with "" or 0 in its place.
            earlier.push_back({body ? AttributedBodyText(*body) : std::string(), date ? *date : 0});
        }
    }
    return earlier;
}

std::string EffectName(std::string_view styleId)
{
    if (styleId.empty())
        return std::string();
    for (const Name &effect : kEffects)
        if (EndsWith(styleId, effect.suffix))
            return effect.name;
    std::string word(LastWord(styleId));
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
    return word;
}

// Sets app only when it returns "app"; for the other kinds the caller's string is left as it was.
// The link and location tests must run first, since the last step accepts every remaining id.
const char *BalloonKind(std::string_view bundleId, std::string &app)
{
    if (bundleId.empty())
        return "";
    if (EndsWith(bundleId, "URLBalloonProvider"))
        return "link";
    if (ContainsNoCase(bundleId, "findmy") || ContainsNoCase(bundleId, "location"))
        return "location";
    const std::string_view word = LastWord(bundleId);
    app = std::string(word);
    for (const Name &known : kApps)
        if (word == known.suffix)
            app = known.name;
    return "app";
}

std::string ReactionKind(std::int64_t type, std::string_view emoji)
{
    if (type == 1000)
        return "sticker";
    // 2003 gives index 3, "laugh"; the upper bound keeps the index within the six names.
    if (type >= 2000 && type < 2006)
        return kTapbacks[type - 2000];
    if (type == 2006 && !emoji.empty())
        return std::string(emoji);
    // Takes 2006 without an emoji and the codes 2007 to 2999; removals from 3000 on give "".
    return type >= 2000 && type < 3000 ? "reaction" : "";
}

std::string GroupEventText(std::int64_t itemType, std::int64_t actionType, const std::string &actor,
                           const std::string &other, std::string_view title)
{
    switch (itemType) {
    case 1:
        // The sentence needs both people, and only actions 0 and 1 have a verb.
        if (other.empty() || (actionType != 0 && actionType != 1))
            return std::string();
        return actor + (actionType == 0 ? " added " : " removed ") + other;
    case 2:
        return actor + " named the conversation \u201c" + std::string(title) + "\u201d";
    case 3:
        return actionType == 0   ? actor + " left the conversation"
               : actionType == 1 ? actor + " changed the group photo"
               : actionType == 2 ? actor + " removed the group photo"
                                 : std::string();
    default:
        return std::string();
    }
}

} // namespace br

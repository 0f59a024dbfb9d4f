#include "kind/whatsapp/receipt_info.h"

#include <algorithm>

#include "util/protobuf.h"

namespace br {
namespace {

const std::uint64_t kReactions = 7, kQuotedStanza = 5;
// Milliseconds since 1970 of the years 2001 to 2100.
const std::uint64_t kEarliest = 978307200000ULL, kLatest = 4102444800000ULL;

bool Printable(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 127; });
}

bool IsJid(std::string_view text)
{
    return Printable(text) && text.find('@') != std::string_view::npos;
}

// Well-formed UTF-8 of a few characters, every one beyond ASCII: an emoji
// (with its modifiers and joiners), not a name, a JID or a key.
bool IsEmoji(std::string_view text)
{
    if (text.empty() || text.size() > 64)
        return false;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

WhatsAppReaction ReadReaction(std::string_view entry)
{
    WhatsAppReaction reaction;
    Protobuf fields(entry);
    ProtobufField field;
    while (fields.Next(field)) {
        if (field.wire == 0 && field.integer >= kEarliest && field.integer < kLatest)
            reaction.milliseconds = static_cast<std::int64_t>(field.integer);
        else if (field.wire == 2 && reaction.by.empty() && IsJid(field.bytes))
            reaction.by = std::string(field.bytes);
        else if (field.wire == 2 && reaction.emoji.empty() && IsEmoji(field.bytes))
            reaction.emoji = std::string(field.bytes);
    }
    return reaction;
}

} // namespace

std::vector<WhatsAppReaction> ReadReactions(std::string_view receiptInfo)
{
    std::vector<WhatsAppReaction> reactions;
    Protobuf fields(receiptInfo);
    ProtobufField field;
    while (fields.Next(field))
        if (field.wire == 2 && field.number == kReactions)
            if (WhatsAppReaction reaction = ReadReaction(field.bytes); !reaction.emoji.empty())
                reactions.push_back(std::move(reaction));
    return reactions;
}

std::string QuotedStanzaId(std::string_view metadata)
{
    Protobuf fields(metadata);
    ProtobufField field;
    while (fields.Next(field))
        if (field.wire == 2 && field.number == kQuotedStanza && Printable(field.bytes))
            return std::string(field.bytes);
    return std::string();
}

} // namespace br

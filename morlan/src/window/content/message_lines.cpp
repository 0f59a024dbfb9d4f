#include "window/content/message_lines.h"

#include <cmath>
#include <wx/intl.h>

#include "app/file_util.h"

namespace {

// The limit includes the ellipsis: a text of 41 characters becomes its first 39 and the ellipsis,
// 40 in all.
const std::size_t kQuoteLength = 40;

struct Badge {
    const char *kind;
    const char *glyph;
};

// The glyphs are read back with FromUTF8, so the compiler has to store these literals as UTF-8.
const Badge kBadges[] = {{"love", "\u2764\ufe0f"},     {"like", "\U0001F44D"}, {"dislike", "\U0001F44E"},
                         {"laugh", "\U0001F602"},       {"emphasis", "\u203c\ufe0f"}, {"question", "\u2753"},
                         {"sticker", "\U0001F3F7\ufe0f"}, {"reaction", "\u2022"}};

// The badge of a reaction: its symbol, or the emoji it is.
wxString BadgeOf(const MessageReaction &reaction)
{
    for (const Badge &badge : kBadges)
        if (reaction.kind == badge.kind)
            return wxString::FromUTF8(badge.glyph);
    // A kind missing from the table is shown as it stands, which is how a reaction that is itself
    // an emoji gets its badge.
    return wxString::FromUTF8(reaction.kind);
}

} // namespace

// An empty message gives the arrow alone, which the message view relies on for a reply whose
// original it cannot find.
wxString QuoteLine(const Message &answered)
{
    // BeforeFirst returns the whole text when it has no line break. A text that begins with one
    // gives an empty first line, and then the first attachment's name stands in.
    wxString text = wxString::FromUTF8(answered.text).BeforeFirst('\n');
    if (text.empty() && !answered.attachments.empty())
        text = answered.attachments.front().name;
    if (text.length() > kQuoteLength)
        text = text.Left(kQuoteLength - 1) + wxString::FromUTF8("\u2026");
    return wxString::FromUTF8("\u21aa ") + text;
}

// Badges keep the order of the reactions and are not merged, so two people's "love" give two
// hearts.
wxString ReactionBadges(const Message &message)
{
    wxString badges;
    for (const MessageReaction &reaction : message.reactions)
        badges += (badges.empty() ? "" : " ") + BadgeOf(reaction);
    return badges;
}

wxString ReactionNames(const Message &message)
{
    wxString names;
    for (const MessageReaction &reaction : message.reactions) {
        // A reaction without a name is the user's own.
        const wxString by = reaction.by.empty() ? _("You") : wxString::FromUTF8(reaction.by);
        const wxString badge = BadgeOf(reaction), kind = wxString::FromUTF8(reaction.kind);
        // The kind is written out only when the badge differs from it; an emoji reaction would
        // otherwise show its emoji twice.
        names += (names.empty() ? "" : "\n") + by + ": " + badge + (badge == kind ? wxString() : " " + kind);
    }
    return names;
}

// The current text follows the older ones under "Now:", so the result is not empty even for a
// message without edits.
wxString EarlierVersions(const Message &message)
{
    wxString text;
    for (const EarlierText &earlier : message.edits)
        text += wxString::FromUTF8(earlier.date) + "\n" + wxString::FromUTF8(earlier.text) + "\n\n";
    return text + _("Now:") + "\n" + wxString::FromUTF8(message.text);
}

bool IsPlayed(const Message &message)
{
    return message.kind == "audio message" || message.kind == "voice note";
}

wxString AudioLine(const Message &message, double seconds)
{
    wxString line = wxString::FromUTF8("\u25b6 ") + (message.kind == "voice note" ? _("Voice note") : _("Audio message"));
    if (seconds > 0) {
        const long whole = std::lround(seconds);
        line += wxString::Format(", %ld:%02ld", whole / 60, whole % 60);
    }
    return line;
}

// Recovery outranks the date: a recovered message says how much came back, even if its deletion
// date is known.
wxString DeletedLine(const Message &message)
{
    if (message.recovered != Recovered::No)
        return message.recovered == Recovered::Partly ? _("Deleted, partly recovered") : _("Deleted, recovered");
    return message.deletedDate.empty() ? _("Deleted")
                                       : wxString::Format(_("Deleted %s"), wxString::FromUTF8(message.deletedDate));
}

// An empty path is what marks a file as absent, and the size is then left out.
wxString AttachmentLine(const Attachment &attachment)
{
    return attachment.name + " (" +
           (attachment.path.empty() ? _("not in backup") : FileUtil::FormatSize(attachment.size)) + ")";
}

wxString LocationLine()
{
    return wxString::FromUTF8("\U0001F4CD ") + _("Open the map");
}

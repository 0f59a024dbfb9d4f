#include "window/content/bubble_layout.h"

#include <algorithm>
#include <wx/intl.h>

#include "window/content/kind_columns.h"

namespace {

// Text lines no wider than the width of the wrap area, in a bubble of the
// skin's own width; a wider view widens the bubbles up to kWidestBubble.
const int kWrapWidth = 180;
const int kWidestBubble = 560;
// The room the skin leaves beside a bubble of its own width.
const int kBesideBubble = 246;
// A group event is a line across the column, at least as wide as this.
const int kEventWidth = 320;
const int kEventMargin = 20;
// A received bubble's text starts this far in (a sent one's less); its room
// ends this far before the bubble's edge.
const int kWidestTextIndent = 22;
const int kTextEnd = 8;
// Where sent bubbles start in a view of the skin's width.
const int kSentX = 120;

// Characters whose widths are kept in a plain table: every alphabet up to CJK.
const wxUniChar::value_type kCommonChars = 0x3000;

struct CodePoint {
    wxUniChar::value_type value;
    std::size_t length;
};

// The character that starts at byte at of a UTF-8 text; a byte that starts no
// whole sequence stands for U+FFFD on its own.
CodePoint Decode(const std::string &text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead >= 0xF8 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (lead < 0x80)
        return {lead, 1};
    if (length == 1 || at + length > text.size())
        return {0xFFFD, 1};
    wxUniChar::value_type value = lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i)
        value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
    return {value, length};
}

int PictureCount(const Message &message)
{
    return static_cast<int>(std::count_if(message.attachments.begin(), message.attachments.end(), ShownAsPicture));
}

bool IsEvent(const Message &message)
{
    return message.kind == "group event";
}

} // namespace

bool ShownAsPicture(const Attachment &attachment)
{
    // A film shows its first frame.
    return (attachment.IsPicture() || attachment.mime.StartsWith("video/")) && !attachment.path.empty();
}

void BubbleLayout::Start(const Pieces &pieces, int lineHeight, int viewWidth, Window window)
{
    pieces_ = pieces;
    line_height_ = lineHeight;
    window_ = std::move(window);
    common_widths_.assign(kCommonChars, 0);
    sent_margin_ = viewWidth - kSentX;
    skin_bubble_width_ = bubble_width_ = pieces.incomingCenter->GetWidth();
    wrap_width_ = kWrapWidth;
    event_width_ = kEventWidth;
    next_y_ = gap_;
}

bool BubbleLayout::Fit(int room)
{
    const int skin = skin_bubble_width_;
    const int widest = std::max(skin, std::min(kWidestBubble, room * 7 / 10));
    const int width = std::clamp(room - kBesideBubble, skin, widest);
    const int events = std::max(kEventWidth, room - 2 * kEventMargin);
    if (width == bubble_width_ && events == event_width_)
        return false;
    wrap_width_ += width - bubble_width_;
    bubble_width_ = width;
    event_width_ = events;
    return true;
}

void BubbleLayout::Clear()
{
    shown_.clear();
    spans_.clear();
    by_guid_.clear();
    next_y_ = gap_;
}

void BubbleLayout::Show(const Sms &conversation, const wxString &needle)
{
    Clear();
    const std::string lower = SearchCase(needle);
    for (const Message *message : conversation.messages) {
        if (!message->guid.empty())
            by_guid_.emplace(message->guid, message);
        if (lower.empty() || MessageSearchText(*message).find(lower) != std::string::npos)
            shown_.push_back(message);
    }
    Measure();
}

int BubbleLayout::IndexOf(const std::string &guid) const
{
    auto target = by_guid_.find(guid);
    if (target == by_guid_.end())
        return -1;
    auto at = std::find(shown_.begin(), shown_.end(), target->second);
    return at == shown_.end() ? -1 : static_cast<int>(at - shown_.begin());
}

const wxBitmap *BubbleLayout::Top(const Message &message) const
{
    return message.type != 0 ? pieces_.outgoingTop : pieces_.incomingTop;
}

int BubbleLayout::CharWidth(wxUniChar::value_type code)
{
    int *known = code < kCommonChars ? &common_widths_[code] : &other_widths_[code];
    if (*known == 0)
        *known = std::max(1, window_.textWidth(wxString(wxUniChar(code))));
    return *known;
}

template <class Emit> void BubbleLayout::Break(const std::string &text, int width, Emit emit)
{
    // A line is a run of the text: its words, no wider than width together,
    // ended by a line break or by the next word that does not fit.  A word
    // wider than a line is broken inside it, where the line is full.
    const int space = CharWidth(' ');
    std::size_t lineStart = 0, lineEnd = 0, at = 0;
    int lineWidth = -1; // -1: no word on the line yet
    while (at < text.size()) {
        if (text[at] == '\n') {
            emit(lineStart, lineEnd);
            lineStart = lineEnd = ++at;
            lineWidth = -1;
            continue;
        }
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        std::size_t wordStart = at;
        int wordWidth = 0;
        while (at < text.size() && text[at] != ' ' && text[at] != '\n') {
            const CodePoint c = Decode(text, at);
            const int charWidth = CharWidth(c.value);
            if (wordWidth > 0 && wordWidth + charWidth > width) {
                if (lineWidth >= 0)
                    emit(lineStart, lineEnd);
                emit(wordStart, at);
                lineWidth = -1;
                wordStart = at;
                wordWidth = 0;
            }
            wordWidth += charWidth;
            at += c.length;
        }
        if (lineWidth < 0) {
            lineStart = wordStart;
            lineWidth = wordWidth;
        } else if (lineWidth + space + wordWidth <= width) {
            lineWidth += space + wordWidth;
        } else {
            emit(lineStart, lineEnd);
            lineStart = wordStart;
            lineWidth = wordWidth;
        }
        lineEnd = at;
    }
    if (lineWidth >= 0 || lineStart == 0)
        emit(lineStart, lineEnd);
}

wxArrayString BubbleLayout::Wrap(const std::string &text, int width)
{
    wxArrayString lines;
    Break(text, width, [&lines, &text](std::size_t from, std::size_t to) {
        lines.Add(wxString::FromUTF8(text.data() + from, to - from));
    });
    return lines;
}

int BubbleLayout::CountLines(const std::string &text, int width)
{
    int lines = 0;
    Break(text, width, [&lines](std::size_t, std::size_t) { ++lines; });
    return lines;
}

int BubbleLayout::MiddleHeight(int lines, int pictures) const
{
    return kBubbleTopPadding + lines * (kBubbleLineSpacing + line_height_) + pictures * (kBubblePictureHeight + kBubbleLineSpacing);
}

int BubbleLayout::CountBodyLines(const Message &message)
{
    if (IsEvent(message))
        return CountLines(message.text, event_width_);
    // A plain message is counted without making its lines; one that carries
    // more has them made.
    const bool plain = message.replyTo.empty() && message.reactions.empty() && message.edits.empty() &&
                       !message.deleted && message.sideKnown && message.latitude.empty() &&
                       PictureCount(message) == static_cast<int>(message.attachments.size());
    if (!plain)
        return static_cast<int>(Body(message).size());
    // A message that is only an attachment has no line of text.
    const bool textLine = !message.text.empty() || message.attachments.empty();
    return (message.sender.empty() ? 0 : CountLines(message.sender + ":", wrap_width_)) +
           (textLine ? CountLines(message.text, wrap_width_) : 0);
}

std::vector<BubbleLayout::BodyLine> BubbleLayout::Body(const Message &message)
{
    std::vector<BodyLine> body;
    // Every line is broken to the bubble's width, whatever it says.
    // The deletion line, a date after a word, may take the bubble's whole room.
    auto add = [this, &body](const wxString &text, LineRole role, const Attachment *attachment = nullptr) {
        const int width = role == LineRole::Deleted ? bubble_width_ - kWidestTextIndent - kTextEnd : wrap_width_;
        for (const wxString &line : Wrap(text.ToStdString(wxConvUTF8), width))
            body.push_back({line, role, attachment});
    };
    if (IsEvent(message)) {
        for (const wxString &line : Wrap(message.text, event_width_))
            body.push_back({line, LineRole::Text, nullptr});
        return body;
    }
    // In a group a received message first says who wrote it, and a recovered
    // one whose side was lost says so; a reply quotes what it answers.
    if (!message.sender.empty())
        add(wxString::FromUTF8(message.sender + ":"), LineRole::Sender);
    else if (!message.sideKnown)
        add(_("Sender unknown:"), LineRole::Sender);
    if (!message.replyTo.empty())
        add(Quote(message), LineRole::Quote);
    if (!message.text.empty() || message.attachments.empty())
        add(wxString::FromUTF8(message.text), message.recovered != Recovered::No ? LineRole::Recovered : LineRole::Text);
    for (const Attachment &attachment : message.attachments)
        if (!ShownAsPicture(attachment)) {
            if (IsPlayed(message) && !attachment.path.empty())
                add(AudioLine(message, window_.seconds(attachment)), LineRole::Audio, &attachment);
            else
                add(AttachmentLine(attachment), LineRole::Attachment, &attachment);
        }
    if (!message.latitude.empty())
        add(LocationLine(), LineRole::Location);
    if (!message.reactions.empty())
        add(ReactionBadges(message), LineRole::Reactions);
    if (!message.edits.empty())
        add(_("Edited"), LineRole::Edited);
    if (message.deleted)
        add(DeletedLine(message), LineRole::Deleted);
    return body;
}

wxString BubbleLayout::Quote(const Message &reply) const
{
    auto answered = by_guid_.find(reply.replyTo);
    return answered != by_guid_.end() ? QuoteLine(*answered->second) : QuoteLine(Message());
}

void BubbleLayout::Measure()
{
    spans_.clear();
    spans_.reserve(shown_.size());
    next_y_ = gap_;
    for (const Message *message : shown_) {
        const bool sent = message->type != 0;
        const int lines = CountBodyLines(*message), pictures = PictureCount(*message);
        spans_.push_back({next_y_, lines, pictures});
        if (IsEvent(*message)) {
            next_y_ += lines * (line_height_ + kBubbleLineSpacing) + gap_;
            continue;
        }
        const wxBitmap *bottom = sent ? pieces_.outgoingBottom : pieces_.incomingBottom;
        next_y_ += Top(*message)->GetHeight() + MiddleHeight(lines, pictures) + bottom->GetHeight() + gap_;
    }
}

int BubbleLayout::MessageAt(int y) const
{
    // The last message that starts at or above y; the gap below it counts as its own.
    auto after = std::upper_bound(spans_.begin(), spans_.end(), y,
                                  [](int value, const Span &span) { return value < span.top; });
    return after == spans_.begin() ? (spans_.empty() ? -1 : 0) : static_cast<int>(after - spans_.begin()) - 1;
}

MessageShow *BubbleLayout::LayOut(int index, int viewWidth)
{
    const Message *message = shown_[static_cast<std::size_t>(index)];
    MessageShow *bubble = new MessageShow;
    bubble->sent = static_cast<int>(message->type & 0xFFFFFFFF);
    const bool sent = message->type != 0;
    bubble->textIndent = sent ? 10 : kWidestTextIndent;
    bubble->topPiece = sent ? pieces_.outgoingTop : pieces_.incomingTop;
    bubble->middlePiece = sent ? pieces_.outgoingCenter : pieces_.incomingCenter;
    bubble->bottomPiece = sent ? pieces_.outgoingBottom : pieces_.incomingBottom;
    bubble->date = wxString::FromUTF8(message->date);
    bubble->topX = bubble->middleX = bubble->bottomX =
        sent ? std::max(kSentX, viewWidth - sent_margin_ - (bubble_width_ - skin_bubble_width_)) : 2;
    bubble->topY = spans_[static_cast<std::size_t>(index)].top;
    bubble->middleY = bubble->topY + bubble->topPiece->GetHeight();
    bubble->lineHeight = line_height_;
    for (const BodyLine &line : Body(*message)) {
        bubble->lines.Add(line.text);
        bubble->roles.push_back(static_cast<int>(line.role));
    }
    if (IsEvent(*message)) {
        // Across the column, centred, without a bubble.
        bubble->event = true;
        bubble->topX = bubble->middleX = bubble->bottomX = 0;
        bubble->middleY = bubble->topY;
        bubble->middleHeight = static_cast<int>(bubble->lines.size()) * (line_height_ + kBubbleLineSpacing);
        bubble->bottomY = bubble->middleY + bubble->middleHeight;
        return bubble;
    }
    for (const Attachment &attachment : message->attachments)
        if (ShownAsPicture(attachment))
            bubble->pictures.push_back(window_.thumbnail(attachment));
    bubble->middleHeight =
        MiddleHeight(static_cast<int>(bubble->lines.size()), static_cast<int>(bubble->pictures.size()));
    bubble->bottomY = bubble->middleY + bubble->middleHeight;
    return bubble;
}

bool BubbleLayout::LineAt(int y, int &index, BodyLine &line, const Attachment *&picture)
{
    index = MessageAt(y);
    picture = nullptr;
    if (index < 0)
        return false;
    const Message &message = *shown_[static_cast<std::size_t>(index)];
    if (IsEvent(message))
        return false;
    // Below the date come the lines, then the pictures.
    const int below = y - spans_[static_cast<std::size_t>(index)].top - Top(message)->GetHeight() - kBubbleTopPadding;
    const std::vector<BodyLine> body = Body(message);
    const int lines = static_cast<int>(body.size()), step = line_height_ + kBubbleLineSpacing;
    if (below < 0)
        return false;
    if (below < lines * step) {
        line = body[static_cast<std::size_t>(below / step)];
        return true;
    }
    std::vector<const Attachment *> pictures;
    for (const Attachment &attachment : message.attachments)
        if (ShownAsPicture(attachment))
            pictures.push_back(&attachment);
    const std::size_t at = static_cast<std::size_t>((below - lines * step) / (kBubblePictureHeight + kBubbleLineSpacing));
    picture = at < pictures.size() ? pictures[at] : nullptr;
    return false;
}

#include "window/content/nv_kind_message_window.h"

#include <algorithm>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/image_util.h"
#include "domain/av_media.h"
#include "domain/domain_ib.h"
#include "domain/export_conversation.h"
#include "domain/jpeg_thumbnail.h"
#include "window/content/kind_columns.h"

wxIMPLEMENT_DYNAMIC_CLASS(NvKindMessageWindow, wxWindow);

wxBEGIN_EVENT_TABLE(NvKindMessageWindow, wxScrolled<wxWindow>)
    EVT_PAINT(NvKindMessageWindow::OnPaint)
    EVT_MOUSEWHEEL(NvKindMessageWindow::OnMouseWheel)
    EVT_LEFT_DCLICK(NvKindMessageWindow::OnDoubleClick)
    EVT_LEFT_UP(NvKindMessageWindow::OnClick)
    EVT_MOTION(NvKindMessageWindow::OnMotion)
wxEND_EVENT_TABLE()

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
// The rounded ends and tails of the bubble pieces, kept as drawn when one is widened.
const int kBubbleEnd = 24;

// A bubble image is part of the installation: without it the view cannot work.
wxBitmap *RequiredImage(const wxString &entry, const char *condition)
{
    wxBitmap *bitmap = ImageUtil::LoadBitmap("image/content/message/" + entry, wxBITMAP_TYPE_PNG);
    if (bitmap == nullptr || !bitmap->IsOk())
        wxLogFatalError("assertion \"%s\" failed in src/window/content/nv_kind_message_window", condition);
    return bitmap;
}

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

// Sizes of a bubble as the skin draws it.
const int kTopPadding = 10;
// A received bubble's text starts this far in (a sent one's less); its room
// ends this far before the bubble's edge.
const int kWidestTextIndent = 22;
const int kTextEnd = 8;
const int kLineSpacing = 6;
// A thumbnail is at most 100 x 100.
const int kPictureHeight = 100;
// Where sent bubbles start in a view of the skin's width.
const int kSentX = 120;
// Thumbnails kept for a conversation before they are made again.
const std::size_t kMostThumbnails = 200;

// piece made width wide: its ends as drawn, its plain middle repeated.
wxBitmap Widened(const wxBitmap &piece, int width)
{
    const wxImage from = piece.ConvertToImage();
    const int w = from.GetWidth(), h = from.GetHeight();
    if (width == w || w < 2 * kBubbleEnd + 1)
        return piece;
    wxImage to(width, h);
    if (from.HasAlpha())
        to.InitAlpha();
    for (int x = 0; x < width; ++x) {
        const int source = x < kBubbleEnd ? x : x >= width - kBubbleEnd ? w - (width - x) : kBubbleEnd;
        for (int y = 0; y < h; ++y) {
            to.SetRGB(x, y, from.GetRed(source, y), from.GetGreen(source, y), from.GetBlue(source, y));
            if (from.HasAlpha())
                to.SetAlpha(x, y, from.GetAlpha(source, y));
        }
    }
    return wxBitmap(to);
}

bool ShownAsPicture(const Attachment &attachment)
{
    return attachment.IsPicture() && !attachment.path.empty();
}

int PictureCount(const Message &message)
{
    return static_cast<int>(std::count_if(message.attachments.begin(), message.attachments.end(), ShownAsPicture));
}

bool IsEvent(const Message &message)
{
    return message.kind == "group event";
}

// The colour a line of a bubble is written in.
wxColour LineColour(LineRole role)
{
    switch (role) {
    case LineRole::Quote:
    case LineRole::Reactions:
        return wxColour(110, 110, 120);
    case LineRole::Recovered:
        return wxColour(135, 135, 135);
    case LineRole::Audio:
    case LineRole::Edited:
    case LineRole::Location:
        return wxColour(22, 92, 180);
    case LineRole::Deleted:
        return wxColour(180, 40, 40);
    default:
        return *wxBLACK;
    }
}

} // namespace

NvKindMessageWindow::~NvKindMessageWindow()
{
    Clear();
    for (wxBitmap **image : {&incoming_bottom_, &incoming_center_, &incoming_top_, &outgoing_bottom_,
                             &outgoing_center_, &outgoing_top_}) {
        delete *image;
        *image = nullptr;
    }
}

bool NvKindMessageWindow::Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size)
{
    if (!wxScrolled<wxWindow>::Create(parent, id, pos, size, wxHSCROLL | wxVSCROLL, wxPanelNameStr))
        return false;
    line_height_ = GetCharHeight();
    // The wheel moves three units a notch: three lines of text.
    SetScrollRate(0, line_height_ + kLineSpacing);
    SetVirtualSize(400, 800);
    SetBackgroundColour(*wxWHITE);
    ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_DEFAULT);
    incoming_bottom_ = RequiredImage("incoming_bottom.png", "incoming_bottom_->IsOk()");
    incoming_center_ = RequiredImage("incoming_center.png", "incoming_center_->IsOk()");
    incoming_top_ = RequiredImage("incoming_top.png", "incoming_top_->IsOk()");
    outgoing_bottom_ = RequiredImage("outgoing_bottom.png", "outgoing_bottom_->IsOk()");
    outgoing_center_ = RequiredImage("outgoing_center.png", "outgoing_center_->IsOk()");
    outgoing_top_ = RequiredImage("outgoing_top.png", "outgoing_top_->IsOk()");
    gap_ = 20;
    next_y_ = gap_;
    common_widths_.assign(kCommonChars, 0);
    sent_margin_ = size.x - kSentX;
    skin_bubble_width_ = bubble_width_ = incoming_center_->GetWidth();
    wrap_width_ = kWrapWidth;
    event_width_ = kEventWidth;
    Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
        // Sent bubbles keep their distance from the right edge; bubbles and
        // event lines use the room there is.
        event.Skip();
        DropBubbles();
        FitToWidth(event.GetSize().x);
        Refresh();
    });
    return true;
}

void NvKindMessageWindow::FitToWidth(int room)
{
    const int skin = skin_bubble_width_;
    const int widest = std::max(skin, std::min(kWidestBubble, room * 7 / 10));
    const int width = std::clamp(room - kBesideBubble, skin, widest);
    const int events = std::max(kEventWidth, room - 2 * kEventMargin);
    if (width == bubble_width_ && events == event_width_)
        return;
    wrap_width_ += width - bubble_width_;
    bubble_width_ = width;
    event_width_ = events;
    for (wxBitmap *piece : {incoming_bottom_, incoming_center_, incoming_top_, outgoing_bottom_, outgoing_center_,
                            outgoing_top_})
        *piece = Widened(*piece, width);
    if (conversation_ == nullptr)
        return;
    // The lines break elsewhere now: the message at the top stays there.
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    const int top = std::max(0, MessageAt(GetViewStart().y * unitY));
    MeasureSpans();
    if (top < static_cast<int>(spans_.size()))
        Scroll(-1, spans_[static_cast<std::size_t>(top)].top / std::max(unitY, 1));
}

void NvKindMessageWindow::Clear()
{
    DropBubbles();
    conversation_ = nullptr;
    device_ = nullptr;
    shown_.clear();
    spans_.clear();
    thumbnails_.clear();
    seconds_.clear();
    by_guid_.clear();
}

void NvKindMessageWindow::DropBubbles()
{
    for (MessageShow *bubble : bubbles_)
        delete bubble;
    bubbles_.clear();
    first_shown_ = 0;
}

int NvKindMessageWindow::CharWidth(wxUniChar::value_type code)
{
    int *known = code < kCommonChars ? &common_widths_[code] : &other_widths_[code];
    if (*known == 0)
        *known = std::max(1, GetTextExtent(wxString(wxUniChar(code))).x);
    return *known;
}

template <class Emit> void NvKindMessageWindow::Break(const std::string &text, int width, Emit emit)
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

wxArrayString NvKindMessageWindow::Wrap(const std::string &text, int width)
{
    wxArrayString lines;
    Break(text, width, [&lines, &text](std::size_t from, std::size_t to) {
        lines.Add(wxString::FromUTF8(text.data() + from, to - from));
    });
    return lines;
}

int NvKindMessageWindow::CountLines(const std::string &text, int width)
{
    int lines = 0;
    Break(text, width, [&lines](std::size_t, std::size_t) { ++lines; });
    return lines;
}

int NvKindMessageWindow::MiddleHeight(int lines, int pictures) const
{
    return kTopPadding + lines * (kLineSpacing + line_height_) + pictures * (kPictureHeight + kLineSpacing);
}

int NvKindMessageWindow::CountBodyLines(const Message &message)
{
    if (IsEvent(message))
        return CountLines(message.text, event_width_);
    // A plain message is counted without making its lines; one that carries
    // more has them made.
    const bool plain = message.replyTo.empty() && message.reactions.empty() && message.edits.empty() &&
                       !message.deleted && PictureCount(message) == static_cast<int>(message.attachments.size());
    if (!plain)
        return static_cast<int>(Body(message).size());
    // A message that is only an attachment has no line of text.
    const bool textLine = !message.text.empty() || message.attachments.empty();
    return (message.sender.empty() ? 0 : CountLines(message.sender + ":", wrap_width_)) +
           (textLine ? CountLines(message.text, wrap_width_) : 0);
}

std::vector<NvKindMessageWindow::BodyLine> NvKindMessageWindow::Body(const Message &message)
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
                add(AudioLine(message, Seconds(attachment)), LineRole::Audio, &attachment);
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

wxString NvKindMessageWindow::Quote(const Message &reply) const
{
    auto answered = by_guid_.find(reply.replyTo);
    return answered != by_guid_.end() ? QuoteLine(*answered->second) : QuoteLine(Message());
}

double NvKindMessageWindow::Seconds(const Attachment &attachment)
{
    auto found = seconds_.find(&attachment);
    if (found != seconds_.end())
        return found->second;
    const double seconds =
        DomainIB::PrepareFile(device_, attachment.path) ? MediaSeconds(attachment.path.ToStdString(wxConvUTF8)) : 0;
    return seconds_[&attachment] = seconds;
}

wxBitmap NvKindMessageWindow::Thumbnail(const Attachment &attachment)
{
    auto found = thumbnails_.find(&attachment);
    if (found != thumbnails_.end())
        return found->second;
    if (thumbnails_.size() >= kMostThumbnails)
        thumbnails_.clear();
    wxImage image;
    {
        wxLogNull quiet;
        if (DomainIB::PrepareFile(device_, attachment.path))
            image = DecodeThumbnail(attachment.path);
    }
    wxBitmap thumbnail = image.IsOk() ? wxBitmap(image)
                                      : ImageUtil::GetBitmap("image/content/unload_picture.png", wxBITMAP_TYPE_PNG);
    thumbnails_[&attachment] = thumbnail;
    return thumbnail;
}

void NvKindMessageWindow::ShowConversation(const Sms *conversation, const Device *device, const wxString &needle)
{
    Clear();
    conversation_ = VelCheck(conversation);
    device_ = device;
    const std::string lower = SearchCase(needle);
    for (const Message *message : conversation_->messages) {
        if (!message->guid.empty())
            by_guid_.emplace(message->guid, message);
        if (lower.empty() || MessageSearchText(*message).find(lower) != std::string::npos)
            shown_.push_back(message);
    }
    MeasureSpans();
    Refresh();
}

void NvKindMessageWindow::MeasureSpans()
{
    spans_.clear();
    spans_.reserve(shown_.size());
    next_y_ = gap_;
    for (const Message *message : shown_) {
        const bool sent = message->type != 0;
        const int lines = CountBodyLines(*message), pictures = PictureCount(*message);
        spans_.push_back({next_y_, lines, pictures});
        if (IsEvent(*message)) {
            next_y_ += lines * (line_height_ + kLineSpacing) + gap_;
            continue;
        }
        const wxBitmap *top = sent ? outgoing_top_ : incoming_top_;
        const wxBitmap *bottom = sent ? outgoing_bottom_ : incoming_bottom_;
        next_y_ += top->GetHeight() + MiddleHeight(lines, pictures) + bottom->GetHeight() + gap_;
    }
    SetVirtualSize(400, next_y_ + 100);
}

int NvKindMessageWindow::MessageAt(int y) const
{
    // The last message that starts at or above y; the gap below it counts as its own.
    auto after = std::upper_bound(spans_.begin(), spans_.end(), y,
                                  [](int value, const Span &span) { return value < span.top; });
    return after == spans_.begin() ? (spans_.empty() ? -1 : 0) : static_cast<int>(after - spans_.begin()) - 1;
}

MessageShow *NvKindMessageWindow::LayOut(int index)
{
    const Message *message = shown_[static_cast<std::size_t>(index)];
    MessageShow *bubble = new MessageShow;
    bubble->sent = static_cast<int>(message->type & 0xFFFFFFFF);
    const bool sent = message->type != 0;
    bubble->textIndent = sent ? 10 : kWidestTextIndent;
    bubble->topPiece = sent ? outgoing_top_ : incoming_top_;
    bubble->middlePiece = sent ? outgoing_center_ : incoming_center_;
    bubble->bottomPiece = sent ? outgoing_bottom_ : incoming_bottom_;
    side_x_ = sent ? std::max(kSentX, GetSize().x - sent_margin_ - (bubble_width_ - skin_bubble_width_)) : 2;
    bubble->date = wxString::FromUTF8(message->date);
    bubble->topX = bubble->middleX = bubble->bottomX = side_x_;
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
        bubble->middleHeight = static_cast<int>(bubble->lines.size()) * (line_height_ + kLineSpacing);
        bubble->bottomY = bubble->middleY + bubble->middleHeight;
        return bubble;
    }
    for (const Attachment &attachment : message->attachments)
        if (ShownAsPicture(attachment))
            bubble->pictures.push_back(Thumbnail(attachment));
    bubble->middleHeight =
        MiddleHeight(static_cast<int>(bubble->lines.size()), static_cast<int>(bubble->pictures.size()));
    bubble->bottomY = bubble->middleY + bubble->middleHeight;
    return bubble;
}

void NvKindMessageWindow::LayOutView(int from, int to)
{
    if (from == first_shown_ && static_cast<int>(bubbles_.size()) == to - from)
        return;
    DropBubbles();
    first_shown_ = from;
    for (int index = from; index < to; ++index)
        bubbles_.push_back(LayOut(index));
}

void NvKindMessageWindow::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    if (conversation_ == nullptr || spans_.empty())
        return;
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    const int viewTop = GetViewStart().y * unitY;
    const int viewBottom = viewTop + GetClientSize().y;
    const int from = std::max(0, MessageAt(viewTop));
    int to = from;
    while (to < static_cast<int>(spans_.size()) && spans_[static_cast<std::size_t>(to)].top < viewBottom)
        ++to;
    LayOutView(from, to);
    for (const MessageShow *bubble : bubbles_) {
        const int shift = -viewTop;
        if (bubble->event) {
            PaintEvent(dc, *bubble, shift);
            continue;
        }
        dc.DrawBitmap(*bubble->topPiece, bubble->topX, bubble->topY + shift, true);
        dc.DrawText(bubble->date, bubble->topX + bubble->textIndent, bubble->topY + shift + 2);
        wxMemoryDC piece;
        piece.SelectObjectAsSource(*bubble->middlePiece);
        const int p = bubble->middlePiece->GetHeight(), w = bubble->middlePiece->GetWidth();
        int y = bubble->middleY + shift;
        for (int i = 0; i < bubble->middleHeight / p; ++i, y += p)
            dc.Blit(bubble->middleX, y, w, p, &piece, 0, 0, wxCOPY, true);
        if (bubble->middleHeight % p != 0)
            dc.Blit(bubble->middleX, y, w, bubble->middleHeight % p, &piece, 0, 0, wxCOPY, true);
        piece.SelectObject(wxNullBitmap);
        y = bubble->middleY + shift + bubble->topPadding;
        for (std::size_t i = 0; i < bubble->lines.size(); ++i) {
            dc.SetTextForeground(LineColour(static_cast<LineRole>(bubble->roles[i])));
            dc.DrawText(bubble->lines[i], bubble->middleX + bubble->textIndent, y);
            y += bubble->lineHeight + bubble->lineSpacing;
        }
        dc.SetTextForeground(*wxBLACK);
        for (const wxBitmap &picture : bubble->pictures) {
            if (picture.IsOk())
                dc.DrawBitmap(picture, bubble->middleX + bubble->textIndent, y, false);
            y += kPictureHeight + bubble->lineSpacing;
        }
        dc.DrawBitmap(*bubble->bottomPiece, bubble->bottomX, bubble->bottomY + shift, false);
    }
}

void NvKindMessageWindow::PaintEvent(wxDC &dc, const MessageShow &event, int shift)
{
    dc.SetTextForeground(wxColour(120, 120, 128));
    const int width = GetClientSize().x;
    int y = event.middleY + shift;
    for (const wxString &line : event.lines) {
        dc.DrawText(line, std::max(0, (width - dc.GetTextExtent(line).x) / 2), y);
        y += event.lineHeight + kLineSpacing;
    }
    dc.SetTextForeground(*wxBLACK);
}

bool NvKindMessageWindow::LineAt(int y, int &index, BodyLine &line, const Attachment *&picture)
{
    index = MessageAt(y);
    picture = nullptr;
    if (index < 0)
        return false;
    const Message &message = *shown_[static_cast<std::size_t>(index)];
    if (IsEvent(message))
        return false;
    // Below the date come the lines, then the pictures.
    const wxBitmap *top = message.type != 0 ? outgoing_top_ : incoming_top_;
    const int below = y - spans_[static_cast<std::size_t>(index)].top - top->GetHeight() - kTopPadding;
    const std::vector<BodyLine> body = Body(message);
    const int lines = static_cast<int>(body.size()), step = line_height_ + kLineSpacing;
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
    const std::size_t at = static_cast<std::size_t>((below - lines * step) / (kPictureHeight + kLineSpacing));
    picture = at < pictures.size() ? pictures[at] : nullptr;
    return false;
}

const Attachment *NvKindMessageWindow::AttachmentAt(int y)
{
    int index = -1;
    BodyLine line;
    const Attachment *picture = nullptr;
    return LineAt(y, index, line, picture) ? line.attachment : picture;
}

int NvKindMessageWindow::ColumnY(int y)
{
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    return GetViewStart().y * unitY + y;
}

void NvKindMessageWindow::OnClick(wxMouseEvent &event)
{
    // A quote leads to what it answers, "Edited" shows what the message said
    // before, an audio message plays.
    event.Skip();
    int index = -1;
    BodyLine line;
    const Attachment *picture = nullptr;
    if (!LineAt(ColumnY(event.GetY()), index, line, picture))
        return;
    const Message &message = *shown_[static_cast<std::size_t>(index)];
    if (line.role == LineRole::Quote)
        ShowMessage(message.replyTo);
    else if (line.role == LineRole::Edited)
        wxMessageBox(EarlierVersions(message), _("Earlier versions"), wxOK | wxCENTRE, this);
    else if (line.role == LineRole::Audio && line.attachment != nullptr && open_)
        open_(line.attachment->path);
    else if (line.role == LineRole::Location)
        wxLaunchDefaultBrowser(wxString::FromUTF8(MapAddress(message)));
}

void NvKindMessageWindow::OnMotion(wxMouseEvent &event)
{
    // Who reacted shows over the badges.
    event.Skip();
    int index = -1;
    BodyLine line;
    const Attachment *picture = nullptr;
    const bool onLine = LineAt(ColumnY(event.GetY()), index, line, picture);
    const bool clickable = onLine && (line.role == LineRole::Quote || line.role == LineRole::Edited ||
                                      line.role == LineRole::Audio || line.role == LineRole::Location);
    SetCursor(clickable ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    const wxString tip =
        onLine && line.role == LineRole::Reactions ? ReactionNames(*shown_[static_cast<std::size_t>(index)]) : "";
    if (GetToolTipText() != tip)
        SetToolTip(tip);
}

bool NvKindMessageWindow::ShowMessage(const std::string &guid)
{
    auto target = by_guid_.find(guid);
    if (target == by_guid_.end())
        return false;
    auto at = std::find(shown_.begin(), shown_.end(), target->second);
    if (at == shown_.end())
        return false;
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    Scroll(-1, spans_[static_cast<std::size_t>(at - shown_.begin())].top / std::max(unitY, 1));
    Refresh();
    return true;
}

void NvKindMessageWindow::OnDoubleClick(wxMouseEvent &event)
{
    const Attachment *attachment = AttachmentAt(ColumnY(event.GetY()));
    if (attachment != nullptr && open_)
        open_(attachment->path);
}

void NvKindMessageWindow::OnMouseWheel(wxMouseEvent &event)
{
    // GTK's own wheel step grows with the page; a line of text per wheel line is what readers expect.
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelDelta() <= 0) {
        event.Skip();
        return;
    }
    wheel_rotation_ += event.GetWheelRotation();
    const int notches = wheel_rotation_ / event.GetWheelDelta();
    wheel_rotation_ -= notches * event.GetWheelDelta();
    if (notches != 0)
        Scroll(-1, std::max(0, GetViewStart().y - notches * event.GetLinesPerAction()));
}

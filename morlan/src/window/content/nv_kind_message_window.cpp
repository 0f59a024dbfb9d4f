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

wxIMPLEMENT_DYNAMIC_CLASS(NvKindMessageWindow, wxWindow);

wxBEGIN_EVENT_TABLE(NvKindMessageWindow, wxScrolled<wxWindow>)
    EVT_PAINT(NvKindMessageWindow::OnPaint)
    EVT_MOUSEWHEEL(NvKindMessageWindow::OnMouseWheel)
    EVT_LEFT_DCLICK(NvKindMessageWindow::OnDoubleClick)
    EVT_LEFT_UP(NvKindMessageWindow::OnClick)
    EVT_MOTION(NvKindMessageWindow::OnMotion)
wxEND_EVENT_TABLE()

namespace {

// The rounded ends and tails of the bubble pieces, kept as drawn when one is widened.
const int kBubbleEnd = 24;
// Thumbnails kept for a conversation before they are made again.
const std::size_t kMostThumbnails = 200;

// A bubble image is part of the installation: without it the view cannot work.
wxBitmap *RequiredImage(const wxString &entry, const char *condition)
{
    wxBitmap *bitmap = ImageUtil::LoadBitmap("image/content/message/" + entry, wxBITMAP_TYPE_PNG);
    // wxLogFatalError ends the program, so callers get a usable image and need no check of their
    // own.
    if (bitmap == nullptr || !bitmap->IsOk())
        wxLogFatalError("assertion \"%s\" failed in src/window/content/nv_kind_message_window", condition);
    return bitmap;
}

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
    // The bubbles only point to the images deleted below, so they go first.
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
    const int lineHeight = GetCharHeight();
    // The wheel moves three units a notch: three lines of text.
    SetScrollRate(0, lineHeight + kBubbleLineSpacing);
    SetVirtualSize(400, 800);
    SetBackgroundColour(*wxWHITE);
    ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_DEFAULT);
    incoming_bottom_ = RequiredImage("incoming_bottom.png", "incoming_bottom_->IsOk()");
    incoming_center_ = RequiredImage("incoming_center.png", "incoming_center_->IsOk()");
    incoming_top_ = RequiredImage("incoming_top.png", "incoming_top_->IsOk()");
    outgoing_bottom_ = RequiredImage("outgoing_bottom.png", "outgoing_bottom_->IsOk()");
    outgoing_center_ = RequiredImage("outgoing_center.png", "outgoing_center_->IsOk()");
    outgoing_top_ = RequiredImage("outgoing_top.png", "outgoing_top_->IsOk()");
    layout_.Start({incoming_top_, incoming_center_, incoming_bottom_, outgoing_top_, outgoing_center_, outgoing_bottom_},
                  lineHeight, size.x,
                  {[this](const wxString &text) { return GetTextExtent(text).x; },
                   [this](const Attachment &attachment) { return Seconds(attachment); },
                   [this](const Attachment &attachment) { return Thumbnail(attachment); }});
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
    if (!layout_.Fit(room))
        return;
    for (wxBitmap *piece : {incoming_bottom_, incoming_center_, incoming_top_, outgoing_bottom_, outgoing_center_,
                            outgoing_top_})
        *piece = Widened(*piece, layout_.BubbleWidth());
    if (conversation_ == nullptr)
        return;
    // The lines break elsewhere now: the message at the top stays there.
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    const int top = std::max(0, MessageAt(GetViewStart().y * unitY));
    layout_.Measure();
    SetVirtualSize(400, layout_.Height() + 100);
    if (top < layout_.Count())
        Scroll(-1, layout_.TopOf(top) / std::max(unitY, 1));
}

void NvKindMessageWindow::Clear()
{
    DropBubbles();
    conversation_ = nullptr;
    device_ = nullptr;
    layout_.Clear();
    thumbnails_.clear();
    seconds_.clear();
}

// The bubbles are owned here and must be dropped whenever their places or contents change, as
// LayOutView compares only the range.
void NvKindMessageWindow::DropBubbles()
{
    for (MessageShow *bubble : bubbles_)
        delete bubble;
    bubbles_.clear();
    first_shown_ = 0;
}

double NvKindMessageWindow::Seconds(const Attachment &attachment)
{
    auto found = seconds_.find(&attachment);
    if (found != seconds_.end())
        return found->second;
    // The file has to be prepared before its length is read. A failure is kept as 0, so it is not
    // tried again for every paint or mouse move.
    const double seconds =
        DomainIB::PrepareFile(device_, attachment.path) ? MediaSeconds(attachment.path.ToStdString(wxConvUTF8)) : 0;
    return seconds_[&attachment] = seconds;
}

wxBitmap NvKindMessageWindow::Thumbnail(const Attachment &attachment)
{
    auto found = thumbnails_.find(&attachment);
    if (found != thumbnails_.end())
        return found->second;
    // The whole cache is emptied when full. Bubbles on screen are not affected, as they hold their
    // own wxBitmap objects.
    if (thumbnails_.size() >= kMostThumbnails)
        thumbnails_.clear();
    wxImage image;
    {
        // Silences log messages only within this block, so that a damaged picture does not raise a
        // message while painting.
        wxLogNull quiet;
        if (DomainIB::PrepareFile(device_, attachment.path))
            image = DecodeThumbnail(attachment.path);
    }
    // The substitute image is cached like a real one, so a file that fails is not decoded again.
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
    layout_.Show(*conversation_, needle);
    SetVirtualSize(400, layout_.Height() + 100);
    Refresh();
}

int NvKindMessageWindow::MessageAt(int y) const
{
    return layout_.MessageAt(y);
}

void NvKindMessageWindow::LayOutView(int from, int to)
{
    if (from == first_shown_ && static_cast<int>(bubbles_.size()) == to - from)
        return;
    DropBubbles();
    first_shown_ = from;
    for (int index = from; index < to; ++index)
        bubbles_.push_back(layout_.LayOut(index, GetSize().x));
}

void NvKindMessageWindow::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    if (conversation_ == nullptr || layout_.Count() == 0)
        return;
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    const int viewTop = GetViewStart().y * unitY;
    const int viewBottom = viewTop + GetClientSize().y;
    const int from = std::max(0, MessageAt(viewTop));
    int to = from;
    while (to < layout_.Count() && layout_.TopOf(to) < viewBottom)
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
            y += kBubblePictureHeight + bubble->lineSpacing;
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
        y += event.lineHeight + kBubbleLineSpacing;
    }
    dc.SetTextForeground(*wxBLACK);
}

const Attachment *NvKindMessageWindow::AttachmentAt(int y)
{
    int index = -1;
    BubbleLayout::BodyLine line;
    const Attachment *picture = nullptr;
    return layout_.LineAt(y, index, line, picture) ? line.attachment : picture;
}

// At scroll position 10 with units of 22 pixels, a mouse y of 30 is 250 in the column.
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
    BubbleLayout::BodyLine line;
    const Attachment *picture = nullptr;
    if (!layout_.LineAt(ColumnY(event.GetY()), index, line, picture))
        return;
    const Message &message = layout_.At(index);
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
    BubbleLayout::BodyLine line;
    const Attachment *picture = nullptr;
    const bool onLine = layout_.LineAt(ColumnY(event.GetY()), index, line, picture);
    const bool clickable = onLine && (line.role == LineRole::Quote || line.role == LineRole::Edited ||
                                      line.role == LineRole::Audio || line.role == LineRole::Location);
    SetCursor(clickable ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    const wxString tip =
        onLine && line.role == LineRole::Reactions ? ReactionNames(layout_.At(index)) : "";
    if (GetToolTipText() != tip)
        SetToolTip(tip);
}

bool NvKindMessageWindow::ShowMessage(const std::string &guid)
{
    const int at = layout_.IndexOf(guid);
    if (at < 0)
        return false;
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    Scroll(-1, layout_.TopOf(at) / std::max(unitY, 1));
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
    // Fine wheels send parts of a notch, which are added up. With a delta of 120, three turns of
    // 50 make 150: one notch is taken and 30 stay for the next event.
    wheel_rotation_ += event.GetWheelRotation();
    const int notches = wheel_rotation_ / event.GetWheelDelta();
    wheel_rotation_ -= notches * event.GetWheelDelta();
    // Turning away from the user counts as positive and scrolls up, hence the subtraction; the
    // position stops at 0.
    if (notches != 0)
        Scroll(-1, std::max(0, GetViewStart().y - notches * event.GetLinesPerAction()));
}

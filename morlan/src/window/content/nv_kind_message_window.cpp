#include "window/content/nv_kind_message_window.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/log.h>
#include <wx/textwrapper.h>

#include "app/image_util.h"

wxIMPLEMENT_DYNAMIC_CLASS(NvKindMessageWindow, wxWindow);

wxBEGIN_EVENT_TABLE(NvKindMessageWindow, wxScrolled<wxWindow>)
    EVT_PAINT(NvKindMessageWindow::OnPaint)
wxEND_EVENT_TABLE()

namespace {

// Text lines no wider than the width of the wrap area.
const int kWrapWidth = 180;

// A bubble image is part of the installation: without it the view cannot work.
wxBitmap *RequiredImage(const wxString &entry, const char *condition)
{
    wxBitmap *bitmap = ImageUtil::LoadBitmap("image/content/message/" + entry, wxBITMAP_TYPE_PNG);
    if (bitmap == nullptr || !bitmap->IsOk())
        wxLogFatalError("assertion \"%s\" failed in src/window/content/nv_kind_message_window", condition);
    return bitmap;
}

class LineCollector : public wxTextWrapper {
public:
    LineCollector(wxWindow *window, const wxString &text, int width) { Wrap(window, text, width); }
    wxArrayString lines;

protected:
    void OnOutputLine(const wxString &line) override { lines.Add(line); }
};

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
    SetScrollRate(1, 1);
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
    return true;
}

void NvKindMessageWindow::Clear()
{
    for (MessageShow *bubble : bubbles_)
        delete bubble;
    bubbles_.clear();
}

void NvKindMessageWindow::ShowConversation(const Sms *conversation)
{
    Clear();
    next_y_ = gap_;
    for (const Message *message : VelCheck(conversation)->messages) {
        LineCollector wrapped(this, message->text, kWrapWidth);
        MessageShow *bubble = new MessageShow;
        bubbles_.push_back(bubble);
        bubble->sent = static_cast<int>(message->type & 0xFFFFFFFF);
        const bool sent = message->type != 0;
        bubble->textIndent = sent ? 10 : 22;
        bubble->topPiece = sent ? outgoing_top_ : incoming_top_;
        bubble->middlePiece = sent ? outgoing_center_ : incoming_center_;
        bubble->bottomPiece = sent ? outgoing_bottom_ : incoming_bottom_;
        side_x_ = sent ? 120 : 2;
        bubble->date = message->date;
        bubble->topX = bubble->middleX = bubble->bottomX = side_x_;
        bubble->topY = next_y_;
        bubble->middleY = bubble->topY + bubble->topPiece->GetHeight();
        bubble->lineHeight = GetCharHeight();
        int height = bubble->topPadding;
        for (const wxString &line : wrapped.lines) {
            bubble->lines.Add(line);
            height += bubble->lineSpacing + bubble->lineHeight;
        }
        bubble->middleHeight = height;
        bubble->bottomY = bubble->middleY + bubble->middleHeight;
        next_y_ = bubble->bottomY + bubble->bottomPiece->GetHeight() + gap_;
    }
    SetVirtualSize(400, next_y_ + 100);
    Refresh();
}

void NvKindMessageWindow::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    DoPrepareDC(dc);
    for (const MessageShow *bubble : bubbles_) {
        dc.DrawBitmap(*bubble->topPiece, bubble->topX, bubble->topY, true);
        dc.DrawText(bubble->date, bubble->topX + bubble->textIndent, bubble->topY + 2);
        wxMemoryDC piece;
        piece.SelectObjectAsSource(*bubble->middlePiece);
        const int p = bubble->middlePiece->GetHeight(), w = bubble->middlePiece->GetWidth();
        int y = bubble->middleY;
        for (int i = 0; i < bubble->middleHeight / p; ++i, y += p)
            dc.Blit(bubble->middleX, y, w, p, &piece, 0, 0, wxCOPY, true);
        if (bubble->middleHeight % p != 0)
            dc.Blit(bubble->middleX, y, w, bubble->middleHeight % p, &piece, 0, 0, wxCOPY, true);
        piece.SelectObject(wxNullBitmap);
        y = bubble->middleY + bubble->topPadding;
        for (const wxString &line : bubble->lines) {
            dc.DrawText(line, bubble->middleX + bubble->textIndent, y);
            y += bubble->lineHeight + bubble->lineSpacing;
        }
        dc.DrawBitmap(*bubble->bottomPiece, bubble->bottomX, bubble->bottomY, false);
    }
}

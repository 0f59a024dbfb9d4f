/*
 * Paints a rounded progress bar in layers: the parent's colour, the track, the filled part and a
 * centred caption. The setters only store their value and ask for a repaint; OnPaint works
 * everything out from the stored values and the current size.
 */
#include "window/control/nv_progress_bar.h"

#include <algorithm>
#include <wx/dcbuffer.h>

namespace {

const wxColour kTrack(0xDF, 0xE3, 0xEA);
const wxColour kFill(0x2F, 0x7B, 0xE5);

} // namespace

NvProgressBar::NvProgressBar(wxWindow *parent, const wxPoint &pos, const wxSize &size)
    : wxControl(parent, wxID_ANY, pos, size, wxBORDER_NONE)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &NvProgressBar::OnPaint, this);
}

void NvProgressBar::SetValue(int percent)
{
    value_ = std::clamp(percent, 0, 100);
    Refresh(false);
}

void NvProgressBar::SetCaption(const wxString &caption)
{
    caption_ = caption;
    Refresh(false);
}

void NvProgressBar::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    // The parent's colour shows at the corners outside the rounded track.
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    const double radius = size.y / 2.0;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kTrack));
    dc.DrawRoundedRectangle(0, 0, size.x, size.y, radius);
    // Multiplied before dividing, to keep the fraction: 33 percent of 250 gives 82.
    const int filled = size.x * value_ / 100;
    if (filled > 0) {
        dc.SetBrush(wxBrush(kFill));
        // Never narrower than the bar is high, so the ends stay round: at 1 percent of a 200 by 20
        // bar, filled is 2 but 20 is drawn.
        dc.DrawRoundedRectangle(0, 0, std::max(filled, size.y), size.y, radius);
    }
    if (caption_.empty())
        return;
    dc.SetFont(GetFont().Smaller());
    const wxSize text = dc.GetTextExtent(caption_);
    // The middle of the caption decides its colour: on a bar 200 wide it lies at 100, so the text
    // is dark at 50 percent and white from 51.
    const int x = (size.x - text.x) / 2, y = (size.y - text.y) / 2;
    // Light on the filled part, dark on the track.
    dc.SetTextForeground(x + text.x / 2 < filled ? *wxWHITE : wxColour(0x33, 0x3A, 0x45));
    dc.DrawText(caption_, x, y);
}

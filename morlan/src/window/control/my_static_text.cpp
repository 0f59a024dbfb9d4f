/*
 * Draws a label over a borrowed piece of background and passes mouse presses, motion and releases
 * to NvWindowMove, so that the label can drag another window. Without a move target the mouse
 * handlers do nothing. The text is measured and drawn with the font given to Create, and
 * dragOffset is shared by the press and motion handlers.
 */
#include "window/control/my_static_text.h"

#include <wx/dcclient.h>
#include <wx/dcscreen.h>

#include "window/control/nv_window_move.h"

bool MyStaticText::Create(wxWindow *parent, wxWindowID id, const wxString &text, const wxFont &textFont,
                          wxWindow *target, const wxPoint &pos, const wxSize &, long style,
                          const wxValidator &validator)
{
    // Label and font must be set before wxControl::Create, whose size argument LabelExtent
    // computes from them.
    label = text;
    font = textFont;
    moveTarget = target;
    SetBackgroundStyle(wxBG_STYLE_ERASE);
    if (!wxControl::Create(parent, id, pos, LabelExtent(), style, validator))
        return false;
    Bind(wxEVT_PAINT, &MyStaticText::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &MyStaticText::OnEraseBackground, this);
    Bind(wxEVT_LEFT_DOWN, &MyStaticText::OnLeftDown, this);
    Bind(wxEVT_MOTION, &MyStaticText::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &MyStaticText::OnLeftUp, this);
    return true;
}

wxSize MyStaticText::LabelExtent() const
{
    // A screen DC needs no window of its own, so the label can be measured before the control
    // exists.
    wxScreenDC dc;
    dc.SetFont(font);
    return dc.GetMultiLineTextExtent(label);
}

void MyStaticText::FitToLabel()
{
    SetSize(LabelExtent());
}

void MyStaticText::OnEraseBackground(wxEraseEvent &event)
{
    if (background != nullptr && background->IsOk() && event.GetDC() != nullptr)
        event.GetDC()->DrawBitmap(*background, 0, 0);
}

void MyStaticText::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    if (background != nullptr && background->IsOk())
        dc.DrawBitmap(*background, 0, 0); // GTK paints without an erase pass
    // This is the stored font, not GetFont(), so a later SetFont on the control leaves the drawing
    // as it is.
    dc.SetFont(font);
    // Lets the bitmap show between the letters.
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(GetForegroundColour());
    dc.SetTextBackground(*wxWHITE);
    dc.DrawText(label, 0, 0);
}

void MyStaticText::OnLeftDown(wxMouseEvent &event)
{
    if (moveTarget != nullptr)
        NvWindowMove::OnDragStart(moveTarget, this, event, dragOffset);
}

void MyStaticText::OnMotion(wxMouseEvent &event)
{
    if (moveTarget != nullptr)
        NvWindowMove::OnDrag(moveTarget, this, event, dragOffset);
}

void MyStaticText::OnLeftUp(wxMouseEvent &)
{
    if (moveTarget != nullptr)
        NvWindowMove::OnDragEnd(moveTarget, this);
}

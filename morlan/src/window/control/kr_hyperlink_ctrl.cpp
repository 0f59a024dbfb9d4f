/*
 * Draws an underlined blue text, over a borrowed bitmap if one is set, and opens the stored
 * address on a left press. The control is as large as its text: each SetFont measures the label
 * again and resizes the window.
 */
#include "window/control/kr_hyperlink_ctrl.h"

#include <wx/dcclient.h>
#include <wx/utils.h>

bool KrHyperlinkCtrl::Create(wxWindow *parent, wxWindowID id, const wxString &text, const wxString &address,
                             const wxPoint &pos)
{
    SetBackgroundStyle(wxBG_STYLE_ERASE);
    if (!wxControl::Create(parent, id, pos, wxDefaultSize, wxBORDER_NONE))
        return false;
    label = text;
    url = address;
    SetForegroundColour(*wxBLUE);
    wxFont font = GetFont();
    font.SetUnderlined(true);
    // The label must be stored by now, because this call measures it.
    SetFont(font);
    Bind(wxEVT_PAINT, &KrHyperlinkCtrl::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &KrHyperlinkCtrl::OnEraseBackground, this);
    Bind(wxEVT_LEFT_DOWN, &KrHyperlinkCtrl::OnLeftDown, this);
    Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent &) { SetCursor(wxCursor(wxCURSOR_HAND)); });
    // wxNullCursor takes the hand away and brings back the default cursor.
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent &) { SetCursor(wxNullCursor); });
    return true;
}

bool KrHyperlinkCtrl::SetFont(const wxFont &font)
{
    bool changed = wxControl::SetFont(font);
    FitToLabel();
    return changed;
}

void KrHyperlinkCtrl::FitToLabel()
{
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    SetSize(dc.GetTextExtent(label));
}

void KrHyperlinkCtrl::OnEraseBackground(wxEraseEvent &event)
{
    // Drawn from the control's own corner, so the bitmap must already be the piece that lies under
    // the control.
    if (background != nullptr && background->IsOk() && event.GetDC() != nullptr)
        event.GetDC()->DrawBitmap(*background, 0, 0);
}

void KrHyperlinkCtrl::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    // Drawn here as well, for platforms that paint without an erase pass.
    if (background != nullptr && background->IsOk())
        dc.DrawBitmap(*background, 0, 0);
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    dc.DrawText(label, 0, 0);
}

void KrHyperlinkCtrl::OnLeftDown(wxMouseEvent &)
{
    wxLaunchDefaultBrowser(url);
}

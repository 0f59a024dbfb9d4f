/*
 * Turns a left-button drag on a small corner control into a new size for the top-level window
 * around it. The press captures the mouse and stores the pointer's screen position and the
 * window's size; each move works out the size afresh from these two, so nothing adds up between
 * moves. The release gives the mouse back.
 */
#include "window/control/nv_size_grip.h"

#include <algorithm>
#include <wx/dcclient.h>
#include <wx/toplevel.h>

NvSizeGrip::NvSizeGrip(wxWindow *parent, const wxColour &colour)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxSize(kSize, kSize), wxBORDER_NONE)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(colour);
    SetCursor(wxCursor(wxCURSOR_SIZENWSE));
    Bind(wxEVT_PAINT, &NvSizeGrip::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &NvSizeGrip::OnLeftDown, this);
    Bind(wxEVT_MOTION, &NvSizeGrip::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &NvSizeGrip::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &NvSizeGrip::OnCaptureLost, this);
}

void NvSizeGrip::OnPaint(wxPaintEvent &)
{
    // Three short diagonals in the corner, as desktops draw a grip.
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    dc.SetPen(wxPen(wxColour(160, 168, 180), 1));
    for (int step = 4; step <= 12; step += 4)
        dc.DrawLine(kSize - 2, kSize - 2 - step, kSize - 2 - step, kSize - 2);
}

void NvSizeGrip::OnLeftDown(wxMouseEvent &event)
{
    if (!HasCapture())
        CaptureMouse();
    // Screen coordinates, because the grip travels with the corner while the window is resized,
    // and positions relative to it would shift under a still pointer.
    start_ = ClientToScreen(event.GetPosition());
    startSize_ = wxGetTopLevelParent(this)->GetSize();
}

void NvSizeGrip::OnMotion(wxMouseEvent &event)
{
    if (!event.Dragging() || !event.LeftIsDown() || !HasCapture())
        return;
    wxWindow *top = wxGetTopLevelParent(this);
    const wxPoint moved = ClientToScreen(event.GetPosition()) - start_;
    const wxSize least = top->GetMinSize();
    // From 900 x 700 with a least size of 800 x 600, a move by (50, -150) gives 950 x 600: the
    // height stops at the limit.
    top->SetSize(std::max(startSize_.x + moved.x, least.x), std::max(startSize_.y + moved.y, least.y));
}

void NvSizeGrip::OnLeftUp(wxMouseEvent &)
{
    if (HasCapture())
        ReleaseMouse();
}

// wxWidgets asserts when a capturing window leaves this event unhandled. There is nothing to undo,
// as OnMotion ignores moves without capture.
void NvSizeGrip::OnCaptureLost(wxMouseCaptureLostEvent &) {}

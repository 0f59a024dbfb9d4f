/*
 * Drags a target window by keeping the pointer's distance from its corner, taken at the press, the
 * same until the release.
 */
#include "window/control/nv_window_move.h"

void NvWindowMove::OnDragStart(wxWindow *target, wxWindow *source, const wxMouseEvent &event,
                               wxPoint &offset)
{
    if (!source->HasCapture())
        source->CaptureMouse();
    // Pressed at screen (130, 110) with the target at (100, 100), offset is (30, 10); a pointer at
    // (230, 160) then puts the target at (200, 150).
    offset = source->ClientToScreen(event.GetPosition()) - target->GetPosition();
}

void NvWindowMove::OnDrag(wxWindow *target, wxWindow *source, const wxMouseEvent &event,
                          const wxPoint &offset)
{
    if (event.Dragging() && event.LeftIsDown() && source->HasCapture())
        target->Move(source->ClientToScreen(event.GetPosition()) - offset);
}

void NvWindowMove::OnDragEnd(wxWindow *, wxWindow *source)
{
    if (source->HasCapture())
        source->ReleaseMouse();
}

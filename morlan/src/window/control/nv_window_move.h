/*
** Dragging a window by one of its controls: the control captures the mouse
** on press and moves the target as the mouse moves.
*/
#ifndef NV_WINDOW_MOVE_H
#define NV_WINDOW_MOVE_H

#include <wx/event.h>
#include <wx/window.h>

class NvWindowMove {
public:
    static void OnDragStart(wxWindow *target, wxWindow *source, const wxMouseEvent &event, wxPoint &offset);
    static void OnDrag(wxWindow *target, wxWindow *source, const wxMouseEvent &event, const wxPoint &offset);
    static void OnDragEnd(wxWindow *target, wxWindow *source);
};

#endif

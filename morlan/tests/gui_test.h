/*
** Helpers of the GUI tests: the staged application directory, and running
** the event loop until queued events and repaints are handled.
*/
#ifndef GUI_TEST_H
#define GUI_TEST_H

#include <wx/event.h>
#include <wx/string.h>
#include <wx/window.h>

wxString TestAppDir();
void Yield(int rounds = 20);

// Sends a mouse event of type to window at pos (window coordinates).
inline void SendMouse(wxWindow *window, wxEventType type, wxPoint pos, bool leftDown = false)
{
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.SetPosition(pos);
    event.m_leftDown = leftDown;
    window->GetEventHandler()->ProcessEvent(event);
}

#endif

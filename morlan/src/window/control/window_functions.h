/*
** What a window manager lets the user do with the borderless main window.
*/
#ifndef WINDOW_FUNCTIONS_H
#define WINDOW_FUNCTIONS_H

#include <wx/toplevel.h>

// Tells an X11 window manager that window, shown, may be resized and
// maximized.  wxGTK announces no resizing for a window without a border,
// and managers that honour the announcement (openbox, xfwm) then refuse
// both; elsewhere this does nothing.
void AllowResizing(wxTopLevelWindow *window);

#endif

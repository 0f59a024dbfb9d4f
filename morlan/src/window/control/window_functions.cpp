#include "window/control/window_functions.h"

#include <dlfcn.h>
#include <wx/utils.h>
// Last: Xlib's macros would rename words of the headers above.
#include <X11/Xlib.h>

void AllowResizing(wxTopLevelWindow *window)
{
    const wxDisplayInfo info = wxGetDisplayInfo();
    if (info.type != wxDisplayX11 || info.dpy == nullptr || window->GetHandle() == nullptr)
        return;
    // GTK is loaded with the toolkit, but its headers are not needed for two calls.
    using WidgetWindow = void *(*)(void *);
    using WindowId = unsigned long (*)(void *);
    auto widgetWindow = reinterpret_cast<WidgetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    auto windowId = reinterpret_cast<WindowId>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    void *gdkWindow = widgetWindow != nullptr && windowId != nullptr ? widgetWindow(window->GetHandle()) : nullptr;
    if (gdkWindow == nullptr)
        return; // not realized
    // Motif hints: functions and decorations given; move, resize, minimize,
    // maximize and close; no decorations, as the skin draws its own.
    const long hints[5] = {1 | 2, 2 | 4 | 8 | 16 | 32, 0, 0, 0};
    Display *display = static_cast<Display *>(info.dpy);
    const Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, windowId(gdkWindow), atom, atom, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(hints), 5);
    XFlush(display);
}

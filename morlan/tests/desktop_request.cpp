/*
 * Opens an X connection of its own, reads the window manager's client list from the root window
 * and asks for the size on each window read.
 */
#include "desktop_request.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <memory>

bool RequestSizeFromOutside(unsigned width, unsigned height)
{
    std::unique_ptr<Display, int (*)(Display *)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (display == nullptr)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char *data = nullptr;
    XGetWindowProperty(display.get(), DefaultRootWindow(display.get()),
                       XInternAtom(display.get(), "_NET_CLIENT_LIST", False), 0, 64, False, XA_WINDOW, &type, &format,
                       &count, &left, &data);
    for (unsigned long i = 0; i < count; ++i)
        XResizeWindow(display.get(), reinterpret_cast<Window *>(data)[i], width, height);
    if (data != nullptr)
        XFree(data);
    // Requests are buffered; XSync sends them and waits until the server has processed them.
    XSync(display.get(), False);
    return count > 0;
}

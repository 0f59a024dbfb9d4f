// What another program on the desktop can ask of the windows there (kept
// apart: Xlib's macros clash with the test framework's names).
#ifndef DESKTOP_REQUEST_H
#define DESKTOP_REQUEST_H

// Asks that every window the window manager manages be made width x height;
// false when no window manager lists any.
bool RequestSizeFromOutside(unsigned width, unsigned height);

#endif

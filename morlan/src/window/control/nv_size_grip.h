/*
** The corner by which the borderless main window is resized: dragged, it
** grows or shrinks the top-level window it sits in, never below that
** window's least size.
*/
#ifndef NV_SIZE_GRIP_H
#define NV_SIZE_GRIP_H

#include <wx/control.h>

class NvSizeGrip : public wxControl {
public:
    static const int kSize = 16;

    // Painted over colour, the colour of the page under it.
    NvSizeGrip(wxWindow *parent, const wxColour &colour);

    bool AcceptsFocus() const override { return false; }

private:
    void OnPaint(wxPaintEvent &event);
    void OnLeftDown(wxMouseEvent &event);
    void OnMotion(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    void OnCaptureLost(wxMouseCaptureLostEvent &event);

    wxPoint start_;     // where the drag began, on the screen
    wxSize startSize_;  // the window's size then
};

#endif

/*
** A text label that draws itself over a piece of its parent's background and
** can serve as the handle by which a window is dragged.
*/
#ifndef MY_STATIC_TEXT_H
#define MY_STATIC_TEXT_H

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/font.h>

class MyStaticText : public wxControl {
public:
    MyStaticText() = default;

    // The control takes the size of its label in font; size is not used.
    // Dragging the label moves moveTarget, when it is set.
    bool Create(wxWindow *parent, wxWindowID id, const wxString &label, const wxFont &font,
                wxWindow *moveTarget, const wxPoint &pos = wxDefaultPosition,
                const wxSize &size = wxDefaultSize, long style = wxBORDER_NONE,
                const wxValidator &validator = wxDefaultValidator);

    void SetBackgroundBitmap(wxBitmap *bitmap) { background = bitmap; } // not owned
    void FitToLabel();

protected:
    wxSize DoGetBestSize() const override { return GetClientSize(); }

private:
    wxSize LabelExtent() const;
    void OnPaint(wxPaintEvent &event);
    void OnEraseBackground(wxEraseEvent &event);
    void OnLeftDown(wxMouseEvent &event);
    void OnMotion(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);

    wxFont font;
    wxString label;
    wxPoint dragOffset;
    wxWindow *moveTarget = nullptr;
    wxBitmap *background = nullptr;
};

#endif

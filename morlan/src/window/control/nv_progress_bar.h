/*
** The page's progress: a bar the height the layout gives it, filled to the
** share done, with what is being done written across it ("Reading
** Messages…").  GTK's own gauge draws as a thin line in current themes.
*/
#ifndef NV_PROGRESS_BAR_H
#define NV_PROGRESS_BAR_H

#include <wx/control.h>

class NvProgressBar : public wxControl {
public:
    NvProgressBar(wxWindow *parent, const wxPoint &pos, const wxSize &size);

    // Percent done, 0 to 100.
    void SetValue(int percent);
    int GetValue() const { return value_; }

    // What is being done; "" writes nothing.
    void SetCaption(const wxString &caption);
    const wxString &GetCaption() const { return caption_; }

    bool AcceptsFocus() const override { return false; } // it only shows

private:
    void OnPaint(wxPaintEvent &event);

    int value_ = 0;
    wxString caption_;
};

#endif

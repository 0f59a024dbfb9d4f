/*
** An underlined text that opens a web address in the default browser the
** moment the left button goes down on it.
*/
#ifndef KR_HYPERLINK_CTRL_H
#define KR_HYPERLINK_CTRL_H

#include <wx/bitmap.h>
#include <wx/control.h>

class KrHyperlinkCtrl : public wxControl {
public:
    KrHyperlinkCtrl() = default;

    bool Create(wxWindow *parent, wxWindowID id, const wxString &label, const wxString &url,
                const wxPoint &pos = wxDefaultPosition);

    bool SetFont(const wxFont &font) override;
    void SetBackgroundBitmap(wxBitmap *bitmap) { background = bitmap; } // not owned
    const wxString &GetUrl() const { return url; }

private:
    void FitToLabel();
    void OnPaint(wxPaintEvent &event);
    void OnEraseBackground(wxEraseEvent &event);
    void OnLeftDown(wxMouseEvent &event);

    wxString label;
    wxString url;
    wxBitmap *background = nullptr;
};

#endif

/*
** The band below the title bar: the product's logo, name and maker, and the
** home and help buttons.
*/
#ifndef NV_TOOLBAR_H
#define NV_TOOLBAR_H

#include <memory>
#include <wx/bitmap.h>
#include <wx/control.h>

#include "window/control/skin_layout.h"

class NvBitmapButton;

class NvToolbar : public wxControl {
public:
    enum { ID_HELP = 2, ID_HOME = 3 };

    NvToolbar() = default;
    ~NvToolbar() override;

    // piece: the frame's background under the toolbar, kept and deleted by
    // the toolbar; it gives the toolbar its height and least width.
    bool Create(wxBitmap *piece, wxWindow *parent, wxWindowID id, const wxPoint &pos);

    // The product word: the product name without the maker name in front.
    static wxString ProductText();

private:
    NvBitmapButton *AddButton(wxWindowID id, int right, int y, const wxString &name);
    void OnPaint(wxPaintEvent &event);
    void OnSize(wxSizeEvent &event);
    void OnHelp(wxCommandEvent &event);
    void OnHome(wxCommandEvent &event);

    wxBitmap *background = nullptr;
    int width = 0;
    int height = 0;
    wxBitmap *logo = nullptr;
    NvBitmapButton *homeButton = nullptr;
    NvBitmapButton *helpButton = nullptr;
    std::unique_ptr<SkinLayout> layout_;

    wxDECLARE_EVENT_TABLE();
};

#endif

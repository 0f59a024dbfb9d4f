/*
** The skinned About box: product name and version, a copyright line, a link
** to the product page, its own small title bar and an OK button.
*/
#ifndef ABOUT_DIALOG_H
#define ABOUT_DIALOG_H

#include <vector>
#include <wx/dialog.h>

class MyStaticText;

class AboutDialog : public wxDialog {
public:
    enum { ID_CLOSE = 2, ID_MINIMIZE = 3 };

    AboutDialog() = default;
    ~AboutDialog() override;

    // Takes ownership of background, whose size is the dialog's.
    virtual bool Create(wxBitmap *background, wxWindow *parent, wxWindowID id, const wxString &title,
                        const wxPoint &pos = wxDefaultPosition);

    bool SetRoundShape(int width, int height);

    // Builds the dialog on the theme's background, shows it modally over
    // parent and destroys it.
    static void ShowModalOver(wxWindow *parent);

    // "Copyright © <build year> <maker>. All rights reserved."
    static wxString CopyrightText();

private:
    void CreateTitleBar();
    wxWindow *AddLine(const wxString &text, int y, bool bold);
    wxBitmap *Piece(const wxRect &rect);
    void OnPaint(wxPaintEvent &event);
    void OnClose(wxCommandEvent &event);
    void OnMinimize(wxCommandEvent &event);
    void OnKey(wxKeyEvent &event);

    wxBitmap *background = nullptr;
    MyStaticText *titleLabel = nullptr;
    std::vector<wxBitmap *> pieces; // backgrounds lent to the labels

    wxDECLARE_EVENT_TABLE();
};

#endif

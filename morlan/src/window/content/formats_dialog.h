/*
** Asks which files a recover of a text category writes: one tick box per
** format the category offers, as many rows as there are formats (no list,
** no scroll bar), starting from the last choice.
*/
#ifndef FORMATS_DIALOG_H
#define FORMATS_DIALOG_H

#include <utility>
#include <vector>
#include <wx/checkbox.h>
#include <wx/dialog.h>

class FormatsDialog : public wxDialog {
public:
    // offered: each format's bit and label; the bits of ticked are ticked.
    FormatsDialog(wxWindow *parent, const std::vector<std::pair<unsigned, wxString>> &offered, unsigned ticked);

    // The bits of the formats ticked.
    unsigned Ticked() const;
    void SetTicked(unsigned ticked);

private:
    std::vector<std::pair<unsigned, wxCheckBox *>> boxes_;

    wxDECLARE_CLASS(FormatsDialog);
};

#endif

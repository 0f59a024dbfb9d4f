/*
 * Turns a bit mask into check boxes and back. The constructor pairs each offered bit with its box
 * in boxes_, which SetTicked and Ticked then walk; the dialog owns the boxes as child windows.
 */
#include "window/content/formats_dialog.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/product.h"

wxIMPLEMENT_CLASS(FormatsDialog, wxDialog);

FormatsDialog::FormatsDialog(wxWindow *parent, const std::vector<std::pair<unsigned, wxString>> &offered,
                             unsigned ticked)
    : wxDialog(parent, wxID_ANY, GetProductName())
{
    auto *column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, _("Write the ticked items as (the choice is remembered):")),
                wxSizerFlags().Border(wxALL, 12));
    for (const auto &format : offered) {
        auto *box = new wxCheckBox(this, wxID_ANY, format.second);
        boxes_.push_back({format.first, box});
        column->Add(box, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxBOTTOM, 12).Left());
    }
    // Must follow the loop, as it reaches only boxes already in boxes_.
    SetTicked(ticked);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().Border(wxALL, 12));
    SetSizerAndFit(column);
    CentreOnParent();
}

unsigned FormatsDialog::Ticked() const
{
    unsigned ticked = 0;
    // Boxes for bits 1, 2 and 4 with the first and last ticked give 5.
    for (const auto &box : boxes_)
        if (box.second->GetValue())
            ticked |= box.first;
    return ticked;
}

void FormatsDialog::SetTicked(unsigned ticked)
{
    // A bit without a box is ignored, so Ticked won't return it.
    for (const auto &box : boxes_)
        box.second->SetValue((ticked & box.first) != 0);
}

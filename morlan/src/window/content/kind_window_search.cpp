/*
** The search of every category at once: Enter in the search box counts, in
** each category, the items that hold the text, says the count in the
** category's label, and keeps the text as the user goes from category to
** category, each shown filtered by it.  Changing the text ends it.
*/
#include "window/content/nv_recovery_kind_window.h"

#include <wx/translation.h>

#include "window/content/kind_columns.h"
#include "window/content/nv_tree_ctrl.h"

void NvRecoveryKindWindow::OnSearchEverywhere(wxCommandEvent &)
{
    const wxString needle = search_->GetValue();
    if (device_ == nullptr || needle.empty())
        return;
    wxBusyCursor busy;
    everywhere_ = needle;
    const std::string lower = SearchCase(needle);
    std::string buffer;
    for (int kind = 0; kind < kKindCount; ++kind) {
        const RecordList *records = device_->results[kind];
        if (records == nullptr)
            continue;
        std::size_t found = 0;
        for (const VelBase *record : *records)
            found += RecordMatches(kind, record, lower, buffer) ? 1 : 0;
        tree_->SetItemText(kind_items_[kind],
                           wxString::Format(wxPLURAL("%s (%zu found)", "%s (%zu found)", found),
                                            wxGetTranslation(kKinds[kind].label), found));
    }
}

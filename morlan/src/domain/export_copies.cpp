/*
 * Copies single files into the export folder and keeps two lists, of what was copied and what was
 * skipped, from which the closing summary is built. Copy takes a file through naming, preparation
 * and writing, and a failure at one of these ends that file alone. Summary only reads the lists,
 * so it belongs after the last Copy.
 */
#include "domain/export_copies.h"

#include <wx/filename.h>
#include <wx/translation.h>

#include "domain/domain_export.h"
#include "domain/domain_ib.h"
#include "domain/export_progress.h"

wxString ExportCopies::Copy(const wxString &source, const wxString &folder, const wxString &name,
                           const wxString &note)
{
    const wxString base = DomainExport::CopyName(name);
    if (base.empty()) {
        Skip(DomainExport::SafeName(name), _("no usable file name"));
        return wxString();
    }
    if (source.empty() || !DomainIB::PrepareFile(device_, source)) {
        Skip(base, _("not in the backup"));
        return wxString();
    }
    const wxString unique = DomainExport::UniqueName(base, taken_[folder]);
    if (!wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL) ||
        DomainExport::CopyFile(source, folder + "/" + unique, progress_) != 0) {
        // A copy the user stopped is no failure and stays out of the skipped list.
        if (progress_ == nullptr || !progress_->Cancelled())
            Skip(base, _("could not be read or written"));
        // Gives the name up again, so that a later file of the same name can have it.
        taken_[folder].erase(unique);
        return wxString();
    }
    copied_.push_back(note.empty() ? unique : unique + " " + note);
    return unique;
}

wxString ExportCopies::Summary(const wxString &folder) const
{
    wxString summary =
        wxString::Format(wxPLURAL("%zu file copied to %s", "%zu files copied to %s", copied_.size()), copied_.size(),
                         folder) +
        (copied_.empty() ? "." : ":") + FirstLines(copied_);
    if (!skipped_.empty())
        summary += "\n" + wxString::Format(_("%zu skipped:"), skipped_.size()) + FirstLines(skipped_);
    return summary;
}

wxString FirstLines(const std::vector<wxString> &lines)
{
    const std::size_t kShown = 10;
    wxString text;
    for (std::size_t i = 0; i < lines.size() && i < kShown; ++i)
        text += "\n" + lines[i];
    // With 13 lines, ten are shown and then "and 3 more".
    if (lines.size() > kShown)
        text += "\n" + wxString::Format(_("and %zu more"), lines.size() - kShown);
    return text;
}

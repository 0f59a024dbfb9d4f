#include "domain/export_copies.h"

#include <wx/filename.h>
#include <wx/translation.h>

#include "domain/domain_export.h"
#include "domain/domain_ib.h"

wxString ExportCopies::Copy(const wxString &source, const wxString &folder, const wxString &name)
{
    const wxString base = DomainExport::CopyName(name);
    if (base.empty()) {
        ++unnamed_;
        return wxString();
    }
    if (source.empty() || !DomainIB::PrepareFile(device_, source)) {
        ++missing_;
        return wxString();
    }
    const wxString unique = DomainExport::UniqueName(base, taken_[folder]);
    if (!wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL) ||
        DomainExport::CopyFile(source, folder + "/" + unique) != 0) {
        ++failed_;
        return wxString();
    }
    ++copied_;
    return unique;
}

wxString ExportCopies::Summary() const
{
    wxString summary = wxString::Format(wxPLURAL("%zu file copied.", "%zu files copied.", copied_), copied_);
    if (missing_ > 0)
        summary += wxString::Format(_("\n%zu skipped: not in the backup."), missing_);
    if (unnamed_ > 0)
        summary += wxString::Format(_("\n%zu skipped: no usable file name."), unnamed_);
    if (failed_ > 0)
        summary += wxString::Format(_("\n%zu skipped: could not be read or written."), failed_);
    return summary;
}

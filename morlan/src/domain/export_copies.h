/*
** Copies of a backup's files into the user's folder, counted for the export's
** summary.  Each keeps its own name; a name an earlier copy of the same export
** took into the same folder gets " (2)" rather than replacing it, and what
** could not be copied is counted by its reason.
*/
#ifndef EXPORT_COPIES_H
#define EXPORT_COPIES_H

#include <map>
#include <set>
#include <wx/string.h>

class Device;

class ExportCopies {
public:
    explicit ExportCopies(const Device *device) : device_(device) {}

    // Copies the stored file source into folder (made when missing) under
    // name's last component; the name written, or "" when nothing was.
    wxString Copy(const wxString &source, const wxString &folder, const wxString &name);

    bool Empty() const { return copied_ + unnamed_ + missing_ + failed_ == 0; }

    // "N files copied." and a line for each reason files were skipped.
    wxString Summary() const;

private:
    const Device *device_;
    std::size_t copied_ = 0, unnamed_ = 0, missing_ = 0, failed_ = 0;
    std::map<wxString, std::set<wxString>> taken_; // by folder
};

#endif

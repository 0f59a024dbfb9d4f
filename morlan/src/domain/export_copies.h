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
#include <vector>
#include <wx/string.h>

class Device;
class ExportProgress;

class ExportCopies {
public:
    // progress, where given, is told of each piece copied and may stop a copy.
    explicit ExportCopies(const Device *device, ExportProgress *progress = nullptr)
        : device_(device), progress_(progress)
    {
    }

    // Copies the stored file source into folder (made when missing) under
    // name's last component; the name written, or "" when nothing was.  A
    // note (that the item was deleted) follows the name in the summary.
    wxString Copy(const wxString &source, const wxString &folder, const wxString &name,
                  const wxString &note = wxString());

    bool Empty() const { return copied_.empty() && skipped_.empty(); }

    // "N files copied to <folder>:" with the names written, then "N skipped:"
    // with each name and why; the first ten of each, then "and N more".
    wxString Summary(const wxString &folder) const;

private:
    void Skip(const wxString &name, const wxString &why) { skipped_.push_back(name + ": " + why); }

    const Device *device_;
    ExportProgress *progress_;
    std::vector<wxString> copied_;  // the names written
    std::vector<wxString> skipped_; // "name: why"
    std::map<wxString, std::set<wxString>> taken_; // by folder
};

// lines a line each, the first ten, then "and N more".
wxString FirstLines(const std::vector<wxString> &lines);

#endif

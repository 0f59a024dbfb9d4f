/*
 * Turns byte counts into display text, opens backup files as handles that close themselves, and
 * picks the folder a dialog starts in.
 */
#include "app/file_util.h"

#include <wx/filefn.h>
#include <wx/utils.h>

#include "base/veltool.h"

wxString FileUtil::FormatSize(std::uint64_t bytes)
{
    if (bytes < 1024)
        return wxString::Format("%llu B", static_cast<unsigned long long>(bytes)); // no fraction of a byte
    double size = static_cast<double>(bytes);
    const char *units[] = {"%.1f B", "%.1f KB", "%.1f MB", "%.1f GB"};
    int unit = 0;
    // 1536 bytes take one pass and print as 1.5 KB; the limit of 3 keeps the index inside units,
    // so 2048 GB stays in GB.
    while (unit < 3 && size / 1024 >= 1) {
        size /= 1024;
        ++unit;
    }
    return wxString::Format(units[unit], size);
}

FileUtil::File FileUtil::OpenStoredFile(const wxString &path)
{
    return File(VELfopenRegularFile(path.ToStdString(wxConvUTF8).c_str()), std::fclose);
}

wxString FileUtil::DialogStart(const wxString &last)
{
    return !last.empty() && wxDirExists(last) ? last : wxGetHomeDir();
}

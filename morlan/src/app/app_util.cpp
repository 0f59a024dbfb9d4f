#include "app/app_util.h"

#include <wx/filefn.h>
#include <wx/stdpaths.h>

namespace {

// The text before the last "/", or "" when there is none.
wxString CutLast(const wxString &path)
{
    int slash = path.Find('/', true);
    return slash == wxNOT_FOUND ? wxString() : path.Left(slash);
}

} // namespace

wxString AppUtil::ExecutableDirOf(wxString executablePath)
{
    executablePath.Replace("\\", "/");
    return CutLast(executablePath);
}

wxString AppUtil::AppDirOf(const wxString &executablePath)
{
    return CutLast(ExecutableDirOf(executablePath));
}

// The real location of the executable, not argv[0]: a program started as
// "./morlan" or through PATH must still find its resources.
wxString AppUtil::GetExecutableDir()
{
    return ExecutableDirOf(wxStandardPaths::Get().GetExecutablePath());
}

wxString AppUtil::GetAppDir()
{
    return AppDirOf(wxStandardPaths::Get().GetExecutablePath());
}

wxString AppUtil::GetResourceDir()
{
    const wxString installed = GetAppDir() + "/share/morlan";
    return wxDirExists(installed) ? installed : GetAppDir();
}

/*
** Where the program's resources are: every resource path hangs off the
** application directory, the parent of the folder that holds the executable.
*/
#ifndef APP_UTIL_H
#define APP_UTIL_H

#include <wx/string.h>

class AppUtil {
public:
    // The folder of the running executable and its parent, with "/" as the
    // separator and no trailing "/".
    static wxString GetExecutableDir();
    static wxString GetAppDir();

    // The same, cut from an executable path given as text.
    static wxString ExecutableDirOf(wxString executablePath);
    static wxString AppDirOf(const wxString &executablePath);
};

#endif

/*
** Where the program's resources are: every resource path hangs off the
** resource directory, which is the application directory (the parent of the
** folder that holds the executable) as the build stages it, or its
** share/morlan when the program is installed.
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
    static wxString GetResourceDir();

    // The same, cut from an executable path given as text.
    static wxString ExecutableDirOf(wxString executablePath);
    static wxString AppDirOf(const wxString &executablePath);
};

#endif

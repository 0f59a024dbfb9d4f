/*
 * Supplies the program's fixed names, its version from the build settings and the year of
 * compilation.
 */
#include "app/product.h"

wxString GetMakerName()
{
    return "Corvane";
}

wxString GetProductName()
{
    wxString name = "Corvane+Morlan";
    name.Replace("+", " ");
    return name;
}

wxString GetProductVersion()
{
    return MORLAN_VERSION; // the project's version in CMake
}

wxString GetBuildYear()
{
    return wxString(__DATE__).AfterLast(' ');
}

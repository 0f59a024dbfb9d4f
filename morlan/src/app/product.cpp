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
    return "2.1.3";
}

wxString GetBuildYear()
{
    return wxString(__DATE__).AfterLast(' ');
}

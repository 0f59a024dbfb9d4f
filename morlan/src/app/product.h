/*
** The product's constants: who makes it, what it is called, its version and
** the year it was built.
*/
#ifndef PRODUCT_H
#define PRODUCT_H

#include <wx/string.h>

wxString GetMakerName();
// The maker name, one space and the product word: the title of the main
// window and the caption of every message box.
wxString GetProductName();
wxString GetProductVersion();
// The year of the build, from the compiler's build date.
wxString GetBuildYear();

#endif

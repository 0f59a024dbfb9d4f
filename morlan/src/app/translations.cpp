/*
 * Builds the translations for the environment's language, adds both catalogues and hands the
 * object to wxWidgets, which then owns it.
 */
#include "app/translations.h"

#include <wx/translation.h>

void UseTranslations(const wxString &localeFolder)
{
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(localeFolder);
    wxTranslations *translations = new wxTranslations;
    translations->SetLanguage(wxLANGUAGE_DEFAULT);
    translations->AddStdCatalog();
    translations->AddCatalog("morlan");
    wxTranslations::Set(translations);
}

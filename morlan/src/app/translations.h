/*
** The program speaks the user's language where a catalogue of it is
** installed: morlan.mo under LANG/LC_MESSAGES of the locale folder (share/locale
** beside share/morlan), and wxWidgets' own catalogue for its dialogs.  The C
** locale is left alone: numbers in the files the program writes keep their
** dots.
*/
#ifndef TRANSLATIONS_H
#define TRANSLATIONS_H

#include <wx/string.h>

// Sets the translations of the language the environment names (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG), looking in localeFolder first.
void UseTranslations(const wxString &localeFolder);

#endif

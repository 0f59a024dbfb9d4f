/*
** The user's own settings, kept between runs in
** $XDG_CONFIG_HOME/morlan/settings.ini (or ~/.config/morlan/): the backup
** folders the user opened besides the default backup root, and the folder
** and the formats the last recover wrote, and where the window stood.
*/
#ifndef USER_SETTINGS_H
#define USER_SETTINGS_H

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class UserSettings {
public:
    // The settings file, or "" when neither XDG_CONFIG_HOME nor HOME is set.
    static wxString Path();

    // The folders opened before, oldest first.
    static wxArrayString BackupFolders();

    // Remembers folder once; false when the settings cannot be written.
    static bool AddBackupFolder(const wxString &folder);

    // The files the last recover of a text category wrote (ExportFormat
    // bits), or the page alone before any recover.
    static unsigned ExportFormats();
    static bool SetExportFormats(unsigned formats);

    // The folder the last recover wrote to, or "".
    static wxString OutputFolder();
    // False when the settings cannot be written.
    static bool SetOutputFolder(const wxString &folder);

    // Whether the categories show what the phone keeps in Recently Deleted
    // (they do until the user says otherwise).
    static bool ShowDeletedItems();
    static bool SetShowDeletedItems(bool show);

    // The main window's place and size when it was last closed (its
    // unmaximized rectangle) and whether it was maximized; false when none
    // or not believable is stored.
    static bool WindowPlace(wxRect &rect, bool &maximized);
    static bool SetWindowPlace(const wxRect &rect, bool maximized);
};

#endif

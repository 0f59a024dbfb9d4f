/*
 * Keeps the settings in one INI file that is opened afresh for each access, so no state stays in
 * memory between calls. Readers get the name from Path and return a default when there is no file.
 * Writers go through OpenForWriting, which creates the folder first, and end with Flush so that a
 * failed save reaches the caller as false.
 */
#include "app/user_settings.h"

#include <cstdlib>
#include <memory>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "domain/task_thread.h"

namespace {

const char kFoldersGroup[] = "/BackupFolders";
const char kOutputFolderKey[] = "/Recover/Folder";
const char kFormatsKey[] = "/Recover/Formats";
const char kWindowGroup[] = "/Window";
const char kShowDeletedKey[] = "/View/ShowDeleted";

std::unique_ptr<wxFileConfig> Open(const wxString &path)
{
    // With the local-file flag alone, no system-wide configuration is merged into the settings.
    return std::make_unique<wxFileConfig>(wxString(), wxString(), path, wxString(), wxCONFIG_USE_LOCAL_FILE);
}

} // namespace

wxString UserSettings::Path()
{
    wxString config;
    // An empty variable counts as unset; taken as it is, it would put the settings under /morlan
    // at the root.
    if (!wxGetEnv("XDG_CONFIG_HOME", &config) || config.empty()) {
        wxString home;
        if (!wxGetEnv("HOME", &home) || home.empty())
            return wxString();
        config = home + "/.config";
    }
    return config + "/morlan/settings.ini";
}

namespace {

// The settings, made ready to write to; null when they cannot be.
std::unique_ptr<wxFileConfig> OpenForWriting()
{
    const wxString path = UserSettings::Path();
    // Missing parents are created too and a folder already there is a success; folders made here
    // are open to the user alone.
    if (path.empty() || !wxFileName::Mkdir(wxFileName(path).GetPath(), 0700, wxPATH_MKDIR_FULL))
        return nullptr;
    return Open(path);
}

} // namespace

wxArrayString UserSettings::BackupFolders()
{
    wxArrayString folders;
    const wxString path = Path();
    if (path.empty() || !wxFileName::FileExists(path))
        return folders;
    std::unique_ptr<wxFileConfig> config = Open(path);
    config->SetPath(kFoldersGroup);
    wxString key;
    long index = 0;
    // The key names do not matter for reading: whatever entry is in the group counts as a folder.
    for (bool more = config->GetFirstEntry(key, index); more; more = config->GetNextEntry(key, index))
        folders.Add(config->Read(key));
    return folders;
}

bool UserSettings::AddBackupFolder(const wxString &folder)
{
    wxArrayString folders = BackupFolders();
    // A folder already stored is a success with nothing written; the comparison is by exact text.
    if (folders.Index(folder) != wxNOT_FOUND)
        return true;
    std::unique_ptr<wxFileConfig> config = OpenForWriting();
    if (config == nullptr)
        return false;
    config->SetPath(kFoldersGroup);
    // With two folders stored, the new one is written as Folder3.
    config->Write(wxString::Format("Folder%zu", folders.size() + 1), folder);
    // Saving now lets a failure be returned; the flush in the destructor has no way to report one.
    return config->Flush();
}

wxString UserSettings::OutputFolder()
{
    const wxString path = Path();
    if (path.empty() || !wxFileName::FileExists(path))
        return wxString();
    return Open(path)->Read(kOutputFolderKey);
}

bool UserSettings::SetOutputFolder(const wxString &folder)
{
    std::unique_ptr<wxFileConfig> config = OpenForWriting();
    return config != nullptr && config->Write(kOutputFolderKey, folder) && config->Flush();
}

unsigned UserSettings::ExportFormats()
{
    const wxString path = Path();
    long formats = FormatPage;
    if (!path.empty() && wxFileName::FileExists(path))
        formats = Open(path)->ReadLong(kFormatsKey, FormatPage);
    // Zero or a negative number, as an edited file may hold, selects no usable set of formats, so
    // the page is taken instead.
    return formats > 0 ? static_cast<unsigned>(formats) : static_cast<unsigned>(FormatPage);
}

bool UserSettings::SetExportFormats(unsigned formats)
{
    std::unique_ptr<wxFileConfig> config = OpenForWriting();
    return config != nullptr && config->Write(kFormatsKey, static_cast<long>(formats)) && config->Flush();
}

bool UserSettings::ShowDeletedItems()
{
    const wxString path = Path();
    // Without a path or a file the answer is true, the same default that a missing key gives.
    return path.empty() || !wxFileName::FileExists(path) || Open(path)->ReadBool(kShowDeletedKey, true);
}

bool UserSettings::SetShowDeletedItems(bool show)
{
    std::unique_ptr<wxFileConfig> config = OpenForWriting();
    return config != nullptr && config->Write(kShowDeletedKey, show) && config->Flush();
}

bool UserSettings::WindowPlace(wxRect &rect, bool &maximized)
{
    const wxString path = Path();
    if (path.empty() || !wxFileName::FileExists(path))
        return false;
    std::unique_ptr<wxFileConfig> config = Open(path);
    config->SetPath(kWindowGroup);
    long x = 0, y = 0, width = 0, height = 0;
    // All four numbers must be present and within bounds before rect is touched, so on false the
    // caller's values stay as they were. The bounds also keep the long values within the int
    // members of wxRect.
    if (!config->Read("X", &x) || !config->Read("Y", &y) || !config->Read("Width", &width) ||
        !config->Read("Height", &height) || width <= 0 || height <= 0 || width > 100000 || height > 100000 ||
        std::labs(x) > 100000 || std::labs(y) > 100000)
        return false;
    rect = wxRect(x, y, width, height);
    maximized = config->ReadBool("Maximized", false);
    return true;
}

bool UserSettings::SetWindowPlace(const wxRect &rect, bool maximized)
{
    std::unique_ptr<wxFileConfig> config = OpenForWriting();
    if (config == nullptr)
        return false;
    config->SetPath(kWindowGroup);
    return config->Write("X", rect.x) && config->Write("Y", rect.y) && config->Write("Width", rect.width) &&
           config->Write("Height", rect.height) && config->Write("Maximized", maximized) && config->Flush();
}

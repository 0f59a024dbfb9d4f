/*
** Where the backups of the current user live, and the listing of a folder.
** On Linux the per-user application-data folder is $XDG_CONFIG_HOME, or
** $HOME/.config when that is unset or empty.
*/
#ifndef BACKUP_ROOT_H
#define BACKUP_ROOT_H

#include <string>
#include <vector>

namespace br {

// The application-data folder + "/Apple Computer/MobileSync/Backup/", or ""
// when the user has no such folder.
std::string BackupRoot();

// Names of the sub-folders of folder (links to folders count), sorted by byte
// order; false when folder cannot be listed.
bool ListSubfolders(const std::string &folder, std::vector<std::string> &names);

} // namespace br

#endif

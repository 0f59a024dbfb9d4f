/*
 * Finds the backup folder of the current user from the environment and lists the directories
 * inside a folder. BackupRoot only builds the path and does not check that it exists.
 */
#include "ib/backup_root.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace br {

std::string BackupRoot()
{
    std::string appData;
    const char *config = std::getenv("XDG_CONFIG_HOME");
    const char *home = std::getenv("HOME");
    if (config != nullptr && *config != '\0')
        appData = config;
    else if (home != nullptr && *home != '\0')
        appData = std::string(home) + "/.config";
    else
        return std::string();
    // Avoids a double slash in the result: "/home/u/.config/" loses its last character before the
    // suffix is added.
    while (!appData.empty() && appData.back() == '/')
        appData.pop_back();
    return appData + "/Apple Computer/MobileSync/Backup/";
}

// Appends to names without clearing it, and the sort covers whatever it already held.
bool ListSubfolders(const std::string &folder, std::vector<std::string> &names)
{
    std::unique_ptr<DIR, int (*)(DIR *)> dir(opendir(folder.c_str()), closedir);
    if (!dir)
        return false;
    while (const dirent *item = readdir(dir.get())) {
        if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0)
            continue;
        struct stat status;
        std::string path = folder + item->d_name;
        // stat follows links, so a link to a folder counts, while a dangling one fails and is
        // skipped.
        if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            names.push_back(item->d_name);
    }
    std::sort(names.begin(), names.end());
    return true;
}

} // namespace br

#include "util/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>

UniqueFd OpenRegularFile(const std::string &path)
{
    UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat status;
    if (!file || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return UniqueFd();
    return file;
}

bool IsRegularBelow(const std::string &folder, std::string_view relative)
{
    struct stat status;
    std::string path = folder;
    for (std::size_t slash = relative.find('/'); slash != std::string_view::npos; slash = relative.find('/', slash + 1)) {
        path.assign(folder).append(relative.substr(0, slash));
        if (lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
            return false;
    }
    path.assign(folder).append(relative);
    return lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

#include "util/regular_file.h"

#include <cstdlib>
#include <memory>
#include <sys/stat.h>

#include "base/veltool.h"

UniqueFd OpenRegularFile(const std::string &path)
{
    return UniqueFd(VELOpenRegularFile(path.c_str()));
}

bool IsRegularBelow(const std::string &folder, std::string_view relative)
{
    struct stat status;
    std::string path = folder;
    for (std::size_t slash = relative.find('/'); slash != std::string_view::npos;
         slash = relative.find('/', slash + 1)) {
        path.assign(folder).append(relative.substr(0, slash));
        if (lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
            return false;
    }
    path.assign(folder).append(relative);
    return lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string ResolvedPath(const std::string &path)
{
    std::unique_ptr<char, void (*)(void *)> resolved(realpath(path.c_str(), nullptr), std::free);
    return resolved ? std::string(resolved.get()) : path;
}

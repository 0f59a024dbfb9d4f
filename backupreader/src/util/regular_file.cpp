#include "util/regular_file.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>
#include <memory>
#include <sys/stat.h>

#include "base/veltool.h"

UniqueFd OpenRegularFile(const std::string &path)
{
    return UniqueFd(VELOpenRegularFile(path.c_str()));
}

bool CopyRegularFile(const std::string &source, const std::string &target)
{
    UniqueFd in = OpenRegularFile(source);
    if (!in)
        return false;
    UniqueFd out(open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out)
        return false;
    std::vector<char> buffer(1 << 20);
    bool ok = true;
    for (ssize_t got; ok && (got = read(in.get(), buffer.data(), buffer.size())) != 0;) {
        ok = got > 0;
        for (ssize_t put = 0; ok && put < got;) {
            const ssize_t n = write(out.get(), buffer.data() + put, static_cast<std::size_t>(got - put));
            ok = n > 0;
            put += n;
        }
    }
    if (!ok)
        unlink(target.c_str());
    return ok;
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

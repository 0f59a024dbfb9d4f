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

namespace {

UniqueFd CreateNewFile(const std::string &target)
{
    return UniqueFd(open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
}

bool WriteAll(int fd, const char *bytes, std::size_t length)
{
    for (std::size_t put = 0; put < length;) {
        const ssize_t n = write(fd, bytes + put, length - put);
        if (n <= 0)
            return false;
        put += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool CopyRegularFile(const std::string &source, const std::string &target)
{
    UniqueFd in = OpenRegularFile(source);
    if (!in)
        return false;
    UniqueFd out = CreateNewFile(target);
    if (!out)
        return false;
    std::vector<char> buffer(1 << 20);
    bool ok = true;
    for (ssize_t got; ok && (got = read(in.get(), buffer.data(), buffer.size())) != 0;)
        ok = got > 0 && WriteAll(out.get(), buffer.data(), static_cast<std::size_t>(got));
    if (!ok)
        unlink(target.c_str());
    return ok;
}

bool WriteNewFile(const std::string &target, std::string_view bytes)
{
    UniqueFd out = CreateNewFile(target);
    if (!out)
        return false;
    if (WriteAll(out.get(), bytes.data(), bytes.size()))
        return true;
    unlink(target.c_str());
    return false;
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

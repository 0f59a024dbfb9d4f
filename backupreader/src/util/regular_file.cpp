#include "util/regular_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <memory>
#include <sys/stat.h>

#include "base/veltool.h"

UniqueFd OpenRegularFile(const std::string &path)
{
    return UniqueFd(VELOpenRegularFile(path.c_str()));
}

// The member path is declared before fd and so is set first; the parameter has been moved from by
// then, hence this->path.
NewFile::NewFile(std::string path)
    : path(std::move(path)), fd(open(this->path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600))
{
}

NewFile::~NewFile()
{
    // Without a descriptor this object made no file, and whatever stands at the path was there
    // before, so it must stay.
    if (fd && !kept)
        unlink(path.c_str());
}

bool NewFile::Write(std::string_view bytes)
{
    // write may take fewer bytes than asked, so the loop goes on from put. A failure clears
    // written for good, and later calls write nothing.
    for (std::size_t put = 0; written && put < bytes.size();) {
        const ssize_t n = write(fd.get(), bytes.data() + put, bytes.size() - put);
        written = n > 0;
        put += written ? static_cast<std::size_t>(n) : 0;
    }
    return written;
}

bool NewFile::Keep()
{
    kept = fd && written;
    return kept;
}

bool CopyRegularFile(const std::string &source, const std::string &target)
{
    UniqueFd in = OpenRegularFile(source);
    if (!in)
        return false;
    NewFile out(target);
    if (!out)
        return false;
    std::vector<char> buffer(1 << 20);
    for (ssize_t got; (got = read(in.get(), buffer.data(), buffer.size())) != 0;)
        if (got < 0 || !out.Write(std::string_view(buffer.data(), static_cast<std::size_t>(got))))
            return false;
    return out.Keep();
}

bool WriteNewFile(const std::string &target, std::string_view bytes)
{
    NewFile out(target);
    return out && out.Write(bytes) && out.Keep();
}

bool IsRegularBelow(const std::string &folder, std::string_view relative)
{
    struct stat status;
    std::string path = folder;
    // For a/b/c this wants a and a/b to be directories, then the whole path to be a file. No slash
    // is added between folder and relative, so one of them must bring it.
    for (std::size_t slash = relative.find('/'); slash != std::string_view::npos;
         slash = relative.find('/', slash + 1)) {
        path.assign(folder).append(relative.substr(0, slash));
        if (lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
            return false;
    }
    path.assign(folder).append(relative);
    return lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string WhyUnreadable(const std::string &path)
{
    const UniqueFd file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status;
    if (!file)
        return errno == ENOENT ? "missing" : errno == EACCES || errno == EPERM ? "permission denied"
               : errno == ELOOP                                                ? "not a regular file"
                                                                               : std::strerror(errno);
    return fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) ? "" : "not a regular file";
}

std::string WhyNotAFolder(const std::string &path)
{
    std::string bare = path;
    while (bare.size() > 1 && bare.back() == '/')
        bare.pop_back();
    struct stat status;
    if (stat(bare.c_str(), &status) != 0)
        return errno == EACCES ? "permission denied" : "no such folder";
    if (!S_ISDIR(status.st_mode))
        return "not a folder";
    return access(bare.c_str(), R_OK | X_OK) == 0 ? "" : "permission denied";
}

std::string ResolvedPath(const std::string &path)
{
    std::unique_ptr<char, void (*)(void *)> resolved(realpath(path.c_str(), nullptr), std::free);
    return resolved ? std::string(resolved.get()) : path;
}

#include "kind/private_copy.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "util/regular_file.h"

namespace br {
namespace {

bool CopyFile(const std::string &source, const std::string &target)
{
    UniqueFd in = OpenRegularFile(source);
    if (!in)
        return false;
    UniqueFd out(open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!out)
        return false;
    char buffer[1 << 16];
    for (;;) {
        ssize_t got = read(in.get(), buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0)
            return false;
        for (ssize_t done = 0; done < got;) {
            ssize_t put = write(out.get(), buffer + done, static_cast<std::size_t>(got - done));
            if (put <= 0)
                return false;
            done += put;
        }
    }
}

const char kPrefix[] = "backupreader.";

// Folders of ours whose process ended without removing them (it was killed):
// their names carry the process id, and a process that no longer exists has
// no use for them.
void RemoveOrphans(const std::string &base)
{
    std::unique_ptr<DIR, int (*)(DIR *)> dir(opendir(base.c_str()), closedir);
    if (!dir)
        return;
    const std::size_t prefix = std::strlen(kPrefix);
    while (const dirent *item = readdir(dir.get())) {
        const std::string name = item->d_name;
        if (name.compare(0, prefix, kPrefix) != 0)
            continue;
        char *end = nullptr;
        const long pid = std::strtol(name.c_str() + prefix, &end, 10);
        struct stat status;
        const std::string path = base + "/" + name;
        if (pid <= 0 || *end != '.' || lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
            status.st_uid != getuid() || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
}

} // namespace

PrivateCopy::PrivateCopy(bool runtimeFirst)
{
    const char *runtime = runtimeFirst ? std::getenv("XDG_RUNTIME_DIR") : nullptr;
    const char *tmp = runtime != nullptr && *runtime != '\0' ? runtime : std::getenv("TMPDIR");
    // SQLite opens the copies without following links: a linked temporary folder is resolved first.
    const std::string base = ResolvedPath(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp");
    RemoveOrphans(base);
    std::string pattern = base + "/" + kPrefix + std::to_string(getpid()) + ".XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) // mkdtemp makes it 0700
        folder = pattern + "/";
}

PrivateCopy::~PrivateCopy()
{
    if (folder.empty())
        return;
    // The folder is ours alone: the copies and what SQLite made beside them.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string PrivateCopy::Add(const std::string &source, const std::string &name)
{
    if (folder.empty())
        return std::string();
    const std::string target = folder + name;
    if (!CopyFile(source, target)) {
        unlink(target.c_str());
        return std::string();
    }
    return target;
}

} // namespace br

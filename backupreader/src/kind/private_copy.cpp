#include "kind/private_copy.h"

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>
#include <vector>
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

const char kPrefix[] = "backupreader.";

// The folders of this process's copies, for RemovePrivateFolders.
std::mutex liveLock;
std::set<std::string> &LiveFolders()
{
    static std::set<std::string> folders;
    return folders;
}

void SayDecryptedCopiesGoToDisk()
{
    static std::once_flag said;
    std::call_once(said, [] {
        std::fputs("backupreader: XDG_RUNTIME_DIR is not set: decrypted copies of the backup's files go to the "
                   "disk under TMPDIR or /tmp (removed when the backup is closed)\n",
                   stderr);
    });
}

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

// Where private folders may go, in order: $XDG_RUNTIME_DIR (for decrypted
// copies), $TMPDIR, /tmp; SQLite opens the copies without following links,
// so a linked base is resolved first.
std::vector<std::string> Bases(bool runtimeFirst)
{
    std::vector<std::string> bases;
    const char *runtime = runtimeFirst ? std::getenv("XDG_RUNTIME_DIR") : nullptr;
    if (runtime != nullptr && *runtime != '\0')
        bases.push_back(ResolvedPath(runtime));
    const char *tmp = std::getenv("TMPDIR");
    if (tmp != nullptr && *tmp != '\0')
        bases.push_back(ResolvedPath(tmp));
    bases.push_back(ResolvedPath("/tmp"));
    return bases;
}

} // namespace

PrivateCopy::PrivateCopy(bool runtimeFirst)
{
    const std::vector<std::string> bases = Bases(runtimeFirst);
    if (runtimeFirst && (std::getenv("XDG_RUNTIME_DIR") == nullptr || *std::getenv("XDG_RUNTIME_DIR") == '\0'))
        SayDecryptedCopiesGoToDisk();
    for (const std::string &base : bases) {
        RemoveOrphans(base);
        std::string pattern = base + "/" + kPrefix + std::to_string(getpid()) + ".XXXXXX";
        std::lock_guard<std::mutex> hold(liveLock);
        if (mkdtemp(pattern.data()) != nullptr) { // mkdtemp makes it 0700
            folder = pattern + "/";
            LiveFolders().insert(folder);
            return;
        }
    }
    problem = "no private folder can be made in";
    for (const std::string &base : bases)
        problem += " " + base;
}

PrivateCopy::~PrivateCopy()
{
    if (folder.empty())
        return;
    // The folder is ours alone: the copies and what SQLite made beside them.
    std::lock_guard<std::mutex> hold(liveLock);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    LiveFolders().erase(folder);
}

void RemovePrivateFolders()
{
    {
        std::lock_guard<std::mutex> hold(liveLock);
        for (const std::string &live : LiveFolders()) {
            std::error_code ignored;
            std::filesystem::remove_all(live, ignored);
        }
    }
    for (const std::string &base : Bases(true))
        RemoveOrphans(base);
}

std::string PrivateCopy::Add(const std::string &source, const std::string &name)
{
    if (folder.empty())
        return std::string();
    const std::string target = folder + name;
    return CopyRegularFile(source, target) ? target : std::string();
}

} // namespace br

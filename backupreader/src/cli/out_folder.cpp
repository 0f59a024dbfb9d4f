/*
 * Guards the folder a copy is written into and reports on the copying. MakeOutFolder comes first:
 * it refuses a place inside the backup, then makes the folder or accepts an empty one. For each
 * file, MakeFoldersBelow makes the parents of its target, and RemoveEmptyFoldersBelow takes empty
 * ones away again if the copy fails. WhyNotCopied finds the cause afterwards by looking at the
 * stored file, and ProgressLine redraws one terminal line as the count grows.
 */
#include "cli/out_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "util/regular_file.h"

namespace {

// Also false when the folder cannot be opened, so a caller that wants to tell "not empty" from
// "unreadable" must ask further, as WhyNotOut does.
bool IsEmptyFolder(const std::string &path)
{
    std::unique_ptr<DIR, int (*)(DIR *)> dir(opendir(path.c_str()), closedir);
    if (!dir)
        return false;
    while (const dirent *item = readdir(dir.get()))
        if (std::string_view(item->d_name) != "." && std::string_view(item->d_name) != "..")
            return false;
    return true;
}

// True when out (links followed, or its parent's when it does not exist
// yet) is folder or below it.
bool IsInside(const std::string &out, const std::string &folder)
{
    std::string real;
    struct stat status;
    if (stat(out.c_str(), &status) == 0) {
        real = ResolvedPath(out);
    } else {
        // A folder still to be made cannot be resolved itself, so its parent is resolved and the
        // last name put back. Trailing slashes go first, or the last name of "new/" would be
        // empty.
        std::string path = out;
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        const std::size_t slash = path.rfind('/');
        real = ResolvedPath(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash)) + '/' +
               path.substr(slash + 1);
    }
    const std::string inside = ResolvedPath(folder);
    // Both sides get a closing slash so that whole names are compared: "/b/one2" is not inside
    // "/b/one", while "/b/one" itself counts as inside.
    return (real + '/').compare(0, inside.size() + 1, inside + '/') == 0;
}

} // namespace

namespace {

// Why out cannot be made or used, once mkdir said errno.
std::string WhyNotOut(const std::string &out, int error)
{
    struct stat status;
    if (error == ENOENT)
        return "its parent folder does not exist";
    if (error == EACCES || error == EPERM || error == EROFS)
        return "cannot be written (" + std::string(std::strerror(error)) + ")";
    if (error != EEXIST)
        return std::strerror(error);
    if (stat(out.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return "a file, not a folder";
    if (!IsEmptyFolder(out))
        return access(out.c_str(), R_OK) == 0 ? "not empty" : "cannot be read (" + std::string(std::strerror(errno)) + ")";
    // An empty text means the existing folder can be used; making entries in it takes both write
    // and search permission.
    return access(out.c_str(), W_OK | X_OK) == 0 ? "" : "cannot be written (" + std::string(std::strerror(errno)) + ")";
}

} // namespace

bool MakeOutFolder(const std::string &out, const std::string &backupFolder)
{
    // Checked before mkdir, so that a refused OUT leaves no new folder in the backup.
    if (IsInside(out, backupFolder)) {
        std::fprintf(stderr, "backupreader-cli: %s: inside the backup, which is never written\n", out.c_str());
        return false;
    }
    if (mkdir(out.c_str(), 0700) == 0)
        return true;
    // errno is handed over at once, before another call can change it.
    const std::string why = WhyNotOut(out, errno);
    if (why.empty())
        return true;
    std::fprintf(stderr, "backupreader-cli: %s: %s; OUT must be a new or empty folder\n", out.c_str(), why.c_str());
    return false;
}

bool MakeFoldersBelow(const std::string &out, const std::string &relative)
{
    // Goes from the top down, since mkdir makes one level at a time: "a/b/c" makes "a", then
    // "a/b"; the last part is the file's own name.
    for (std::size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
        const std::string folder = out + relative.substr(0, slash);
        struct stat status;
        // An entry already there will do only if it is a real folder. lstat does not follow links,
        // so a symbolic link to a folder is refused.
        if (mkdir(folder.c_str(), 0700) != 0 &&
            (errno != EEXIST || lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)))
            return false;
    }
    return true;
}

void RemoveEmptyFoldersBelow(const std::string &out, const std::string &relative)
{
    // rmdir fails on a folder that still holds something. The climb stops there, as the folders
    // above hold that one.
    for (std::size_t slash = relative.rfind('/'); slash != std::string::npos && slash > 0;
         slash = relative.rfind('/', slash - 1))
        if (rmdir((out + relative.substr(0, slash)).c_str()) != 0)
            return;
}

std::string WhyNotCopied(const br::Catalogue &catalogue, std::size_t index)
{
    // The stored file is tested first; only when it can be read does the cause lie in decrypting
    // or writing, and a record with a key is then put down to decryption.
    const std::string why = WhyUnreadable(catalogue.BackupFolder() + catalogue.StoredRelativePath(index));
    if (why == "missing")
        return "not in the backup";
    if (!why.empty())
        return "unreadable (" + why + ")";
    return catalogue.File(index).encryptionKey.empty() ? "cannot be written" : "cannot be decrypted";
}

void SayNotCopied(const br::CatalogueFile &file, const std::string &why)
{
    // The precision bounds each text by its length, so neither needs a closing NUL.
    std::fprintf(stderr, "backupreader-cli: %.*s %.*s: not copied: %s\n", static_cast<int>(file.domain.size()),
                 file.domain.data(), static_cast<int>(file.path.size()), file.path.data(), why.c_str());
}

ProgressLine::ProgressLine(const char *doing, std::size_t total)
    : doing(doing), total(total), shown(isatty(STDERR_FILENO) == 1)
{
}

ProgressLine::~ProgressLine()
{
    // Ends the redrawn line, but only if one was drawn.
    if (shown && percent >= 0)
        std::fputc('\n', stderr);
}

void ProgressLine::Show(std::size_t done)
{
    if (!shown || total == 0)
        return;
    const int now = static_cast<int>(done * 100 / total);
    // Redraws only when the whole percentage changes: of 1000 files, the first shows 0 % because
    // percent starts at -1, and the next redraw comes at the tenth.
    if (now == percent)
        return;
    percent = now;
    std::fprintf(stderr, "\rbackupreader-cli: %s %3d %% (%zu of %zu files)", doing, percent, done, total);
}

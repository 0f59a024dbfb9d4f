/*
 * Guards where copies may land and reports on them. MakeOutFolder comes first and refuses a place
 * inside the backup before it creates anything; MakeFoldersBelow then builds the parents of each
 * target. ProgressLine keeps the last percentage shown, so that Show redraws only on a change and
 * the destructor knows whether a line needs ending.
 */
#include "cli/out_folder.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "util/regular_file.h"

namespace {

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
        // An out of "/b/new//" is cut to "/b/new"; its parent "/b" is resolved and "/new" is put
        // back.
        std::string path = out;
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        const std::size_t slash = path.rfind('/');
        real = ResolvedPath(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash)) + '/' +
               path.substr(slash + 1);
    }
    const std::string inside = ResolvedPath(folder);
    // The added "/" keeps "/backup2" from counting as inside "/backup", while "/backup" itself
    // still does.
    return (real + '/').compare(0, inside.size() + 1, inside + '/') == 0;
}

} // namespace

bool MakeOutFolder(const std::string &out, const std::string &backupFolder)
{
    if (IsInside(out, backupFolder)) {
        std::fprintf(stderr, "backupreader-cli: %s: inside the backup, which is never written\n", out.c_str());
        return false;
    }
    if (mkdir(out.c_str(), 0700) == 0 || (errno == EEXIST && IsEmptyFolder(out)))
        return true;
    std::fprintf(stderr, "backupreader-cli: %s: not a new or empty folder\n", out.c_str());
    return false;
}

bool MakeFoldersBelow(const std::string &out, const std::string &relative)
{
    // For "a/b/c" this makes "a" and "a/b"; the last part is the file's own name and is left
    // alone.
    for (std::size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
        const std::string folder = out + relative.substr(0, slash);
        struct stat status;
        // A folder left by an earlier file is fine; lstat does not follow links, so a symbolic
        // link in its place is refused.
        if (mkdir(folder.c_str(), 0700) != 0 &&
            (errno != EEXIST || lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)))
            return false;
    }
    return true;
}

void SayNotCopied(const br::CatalogueFile &file)
{
    std::fprintf(stderr, "backupreader-cli: %.*s %.*s: not copied\n", static_cast<int>(file.domain.size()),
                 file.domain.data(), static_cast<int>(file.path.size()), file.path.data());
}

ProgressLine::ProgressLine(const char *doing, std::size_t total)
    : doing(doing), total(total), shown(isatty(STDERR_FILENO) == 1)
{
}

ProgressLine::~ProgressLine()
{
    if (shown && percent >= 0)
        std::fputc('\n', stderr);
}

void ProgressLine::Show(std::size_t done)
{
    if (!shown || total == 0)
        return;
    // Whole percent, rounded down: 1 of 3 gives 33.
    const int now = static_cast<int>(done * 100 / total);
    if (now == percent)
        return;
    percent = now;
    std::fprintf(stderr, "\rbackupreader-cli: %s %3d %% (%zu of %zu files)", doing, percent, done, total);
}

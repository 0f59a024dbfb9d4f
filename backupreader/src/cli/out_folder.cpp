#include "cli/out_folder.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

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

} // namespace

bool MakeOutFolder(const std::string &out)
{
    if (mkdir(out.c_str(), 0700) == 0 || (errno == EEXIST && IsEmptyFolder(out)))
        return true;
    std::fprintf(stderr, "backupreader-cli: %s: not a new or empty folder\n", out.c_str());
    return false;
}

bool MakeFoldersBelow(const std::string &out, const std::string &relative)
{
    for (std::size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
        const std::string folder = out + relative.substr(0, slash);
        struct stat status;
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
    const int now = static_cast<int>(done * 100 / total);
    if (now == percent)
        return;
    percent = now;
    std::fprintf(stderr, "\rbackupreader-cli: %s %3d %% (%zu of %zu files)", doing, percent, done, total);
}

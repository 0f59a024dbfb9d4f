#include "cli/extract.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// True when domain and path fall under prefix, whole names only.
bool Under(std::string_view domain, std::string_view path, std::string_view prefix)
{
    const std::size_t slash = prefix.find('/');
    if (prefix.substr(0, slash) != domain)
        return false;
    if (slash == std::string_view::npos)
        return true;
    std::string_view under = prefix.substr(slash + 1);
    while (!under.empty() && under.back() == '/')
        under.remove_suffix(1);
    return under.empty() || path == under ||
           (path.size() > under.size() && path.compare(0, under.size(), under) == 0 && path[under.size()] == '/');
}

// out made new with its owner's rights alone, or an empty folder already.
bool MakeOut(const std::string &out)
{
    if (mkdir(out.c_str(), 0700) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    std::unique_ptr<DIR, int (*)(DIR *)> dir(opendir(out.c_str()), closedir);
    if (!dir)
        return false;
    while (const dirent *item = readdir(dir.get()))
        if (std::string_view(item->d_name) != "." && std::string_view(item->d_name) != "..")
            return false;
    return true;
}

// out + the safe form of domain and path, its folders made; "" when one cannot be.
std::string TargetOf(const std::string &out, std::string_view domain, std::string_view path)
{
    std::string target = out + SafePathPart(domain);
    if (mkdir(target.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string();
    std::size_t start = 0;
    for (std::size_t slash; (slash = path.find('/', start)) != std::string_view::npos; start = slash + 1) {
        if (slash == start)
            continue;
        target += '/' + SafePathPart(path.substr(start, slash - start));
        struct stat status;
        if (mkdir(target.c_str(), 0700) != 0 &&
            (errno != EEXIST || lstat(target.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)))
            return std::string();
    }
    return start < path.size() ? target + '/' + SafePathPart(path.substr(start)) : std::string();
}

} // namespace

std::string SafePathPart(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return "_" + std::string(name);
    std::string part(name);
    for (char &c : part)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '/')
            c = '_';
    return part;
}

bool ExtractFiles(const br::Catalogue &catalogue, const std::string &out, const std::vector<std::string> &prefixes)
{
    if (!MakeOut(out)) {
        std::fprintf(stderr, "backupreader-cli: %s: not a new or empty folder\n", out.c_str());
        return false;
    }
    const std::string folder = out.back() == '/' ? out : out + '/';
    for (std::size_t i = 0, count = catalogue.Count(); i < count; ++i) {
        const br::CatalogueFile file = catalogue.File(i);
        bool wanted = prefixes.empty();
        for (const std::string &prefix : prefixes)
            wanted = wanted || Under(file.domain, file.path, prefix);
        if (!wanted || file.isFolder)
            continue;
        const std::string target = TargetOf(folder, file.domain, file.path);
        if (target.empty() || !catalogue.WriteFile(i, target)) {
            std::fprintf(stderr, "backupreader-cli: %.*s %.*s: not copied\n", static_cast<int>(file.domain.size()),
                         file.domain.data(), static_cast<int>(file.path.size()), file.path.data());
            continue;
        }
        // A record without a time keeps the copy's own, not 1970.
        const timespec times[2] = {{file.modified, 0}, {file.modified, 0}};
        if (file.modified > 0)
            utimensat(AT_FDCWD, target.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
    return true;
}

/*
 * Copies a backup's stored files into a folder tree, going through the catalogue's records twice.
 * The first pass only chooses: records without bytes are passed over, the rest are held against
 * the prefixes, and a prefix that matched nothing ends the run before the folder is made. The
 * second builds each target from the domain and path, every part made plain, then makes its
 * folders, writes the file and sets its time. A file that fails is named on standard error and the
 * others still follow; the exit code tells of it.
 */
#include "cli/extract.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

#include "cli/exit_codes.h"
#include "cli/out_folder.h"

namespace {

// True when domain and path fall under prefix, whole names only.
bool Under(std::string_view domain, std::string_view path, std::string_view prefix)
{
    // Without a slash, substr(0, npos) is the whole prefix, so a bare domain is compared as it
    // stands.
    const std::size_t slash = prefix.find('/');
    if (prefix.substr(0, slash) != domain)
        return false;
    if (slash == std::string_view::npos)
        return true;
    std::string_view under = prefix.substr(slash + 1);
    while (!under.empty() && under.back() == '/')
        under.remove_suffix(1);
    // A longer path must go on with a slash: "Media/DCIM" takes "Media/DCIM/1.JPG" but not
    // "Media/DCIM2/1.JPG".
    return under.empty() || path == under ||
           (path.size() > under.size() && path.compare(0, under.size(), under) == 0 && path[under.size()] == '/');
}

// The safe form of domain and path below OUT; "" when path names no file.
std::string RelativeTarget(std::string_view domain, std::string_view path)
{
    std::string relative = SafePathPart(domain);
    std::size_t start = 0;
    // Empty parts are skipped: "/a//b" in domain D gives "D/a/b". A path ending in a slash leaves
    // nothing after the last one, and so gives "".
    for (std::size_t slash; (slash = path.find('/', start)) != std::string_view::npos; start = slash + 1)
        if (slash != start)
            relative += '/' + SafePathPart(path.substr(start, slash - start));
    return start < path.size() ? relative + '/' + SafePathPart(path.substr(start)) : std::string();
}

} // namespace

std::string SafePathPart(std::string_view name)
{
    // ".." becomes "_..", an ordinary name, and an empty name becomes "_".
    if (name.empty() || name == "." || name == "..")
        return "_" + std::string(name);
    std::string part(name);
    for (char &c : part)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '/')
            c = '_';
    return part;
}

int ExtractFiles(const br::Catalogue &catalogue, const std::string &out, const std::vector<std::string> &prefixes)
{
    std::vector<std::size_t> chosen;
    std::vector<bool> matched(prefixes.size());
    for (std::size_t i = 0, count = catalogue.Count(); i < count; ++i) {
        const br::CatalogueFile file = catalogue.File(i);
        if (!file.HasBytes())
            continue;
        bool wanted = prefixes.empty();
        // No early exit here: when prefixes overlap, each one the file falls under must be marked,
        // or it would be reported as matching nothing.
        for (std::size_t p = 0; p < prefixes.size(); ++p)
            if (Under(file.domain, file.path, prefixes[p]))
                wanted = matched[p] = true;
        if (wanted)
            chosen.push_back(i);
    }
    // A mistyped prefix is said before anything is written.
    bool allMatched = true;
    for (std::size_t p = 0; p < prefixes.size(); ++p)
        if (!matched[p]) {
            std::fprintf(stderr, "backupreader-cli: %s: no file of the backup is under it\n", prefixes[p].c_str());
            allMatched = false;
        }
    if (!allMatched)
        return kNotAllCopied;
    if (!MakeOutFolder(out, catalogue.BackupFolder()))
        return kCannotWrite;
    // MakeFoldersBelow and RemoveEmptyFoldersBelow join their two texts without adding a slash, so
    // folder must end in one.
    const std::string folder = out.back() == '/' ? out : out + '/';
    ProgressLine progress("extracting", chosen.size());
    std::size_t failed = 0;
    for (std::size_t done = 0; done < chosen.size(); progress.Show(++done)) {
        const br::CatalogueFile file = catalogue.File(chosen[done]);
        const std::string relative = RelativeTarget(file.domain, file.path);
        const std::string target = folder + relative;
        if (relative.empty() || !MakeFoldersBelow(folder, relative) || !catalogue.WriteFile(chosen[done], target)) {
            SayNotCopied(file, relative.empty() ? "names no file" : WhyNotCopied(catalogue, chosen[done]));
            if (!relative.empty())
                RemoveEmptyFoldersBelow(folder, relative);
            ++failed;
            continue;
        }
        // A record without a time keeps the copy's own, not 1970.
        const timespec times[2] = {{file.modified, 0}, {file.modified, 0}};
        if (file.modified > 0)
            utimensat(AT_FDCWD, target.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
    return failed == 0 ? 0 : kNotAllCopied;
}

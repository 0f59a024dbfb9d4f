#include "cli/decrypt.h"

#include <cstdio>
#include <sys/stat.h>

#include "cli/exit_codes.h"
#include "cli/out_folder.h"
#include "ib/plain_copy.h"

int DecryptBackup(const br::Catalogue &catalogue, const std::string &out)
{
    if (!MakeOutFolder(out, catalogue.BackupFolder()))
        return kCannotWrite;
    const std::string folder = out.back() == '/' ? out : out + '/';
    std::string problem;
    if (!br::WritePlainFacts(catalogue.BackupFolder(), catalogue, folder, problem)) {
        std::fprintf(stderr, "backupreader-cli: %s\n", problem.c_str());
        return kCannotWrite;
    }
    const std::size_t count = catalogue.Count();
    ProgressLine progress("decrypting", count);
    std::size_t failed = 0;
    for (std::size_t i = 0; i < count; progress.Show(++i)) {
        if (!catalogue.File(i).HasBytes())
            continue;
        const std::string relative = catalogue.StoredRelativePath(i);
        const std::string target = folder + relative;
        struct stat status;
        if (MakeFoldersBelow(folder, relative) && catalogue.WriteFile(i, target))
            continue;
        if (lstat(target.c_str(), &status) == 0)
            continue; // a second record of the same stored file
        SayNotCopied(catalogue.File(i), WhyNotCopied(catalogue, i));
        RemoveEmptyFoldersBelow(folder, relative);
        ++failed;
    }
    return failed == 0 ? 0 : kNotAllCopied;
}

#include "kind/private_copy.h"

#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "util/unique_fd.h"

namespace br {
namespace {

bool CopyFile(const std::string &source, const std::string &target)
{
    UniqueFd in(open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status;
    if (!in || fstat(in.get(), &status) != 0 || !S_ISREG(status.st_mode))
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

} // namespace

PrivateCopy::PrivateCopy(bool runtimeFirst)
{
    const char *runtime = runtimeFirst ? std::getenv("XDG_RUNTIME_DIR") : nullptr;
    const char *tmp = runtime != nullptr && *runtime != '\0' ? runtime : std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/backupreader.XXXXXX";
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

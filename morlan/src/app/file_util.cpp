#include "app/file_util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

wxString FileUtil::FormatSize(std::uint64_t bytes)
{
    double size = static_cast<double>(bytes);
    const char *units[] = {"%.1f B", "%.1f KB", "%.1f MB", "%.1f GB"};
    int unit = 0;
    while (unit < 3 && size / 1024 >= 1) {
        size /= 1024;
        ++unit;
    }
    return wxString::Format(units[unit], size);
}

FileUtil::File FileUtil::OpenStoredFile(const wxString &path)
{
    const int fd = open(path.ToStdString(wxConvUTF8).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat status;
    if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (fd >= 0)
            close(fd);
        return File(nullptr, std::fclose);
    }
    return File(fdopen(fd, "rb"), std::fclose);
}

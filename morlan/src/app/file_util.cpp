#include "app/file_util.h"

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

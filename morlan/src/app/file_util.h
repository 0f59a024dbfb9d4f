#ifndef FILE_UTIL_H
#define FILE_UTIL_H

#include <cstdint>
#include <wx/string.h>

class FileUtil {
public:
    // A byte count with one decimal and the largest unit, B to GB, that keeps
    // the number at 1 or more (1024 per step).
    static wxString FormatSize(std::uint64_t bytes);
};

#endif

#ifndef FILE_UTIL_H
#define FILE_UTIL_H

#include <cstdint>
#include <cstdio>
#include <memory>
#include <wx/string.h>

class FileUtil {
public:
    // A byte count: whole bytes below 1 KB, else with one decimal and the
    // largest unit, KB to GB, that keeps the number at 1 or more (1024 per step).
    static wxString FormatSize(std::uint64_t bytes);

    using File = std::unique_ptr<FILE, int (*)(FILE *)>;

    // A file of a backup, opened for reading only when it is a regular file
    // and not a link (else null): a pipe would block its reader, a device
    // fill the user's disk, and a link lead out of the backup.
    static File OpenStoredFile(const wxString &path);

    // Where a folder dialog opens: the folder used last while it exists, else
    // the home folder (GTK's own start, "Recent", takes no typed path).
    static wxString DialogStart(const wxString &last);
};

#endif

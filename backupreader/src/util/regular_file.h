/*
** Files of a backup are read only when they are regular files reached
** without a symbolic link: a named pipe blocks its reader, a device never
** ends, and a link may lead out of the backup.  Anything else reads as
** absent.  The backup folder itself may be a link, or any folder above it:
** it is resolved once, and files below it are opened by the resolved path.
*/
#ifndef REGULAR_FILE_H
#define REGULAR_FILE_H

#include <string>
#include <string_view>

#include "util/unique_fd.h"

// VELOpenRegularFile, owned.
UniqueFd OpenRegularFile(const std::string &path);

// A file written at a new path (mode 0600, never replacing one, not through
// a link): it stays only when Keep() is called after every Write succeeded,
// and is removed otherwise.
class NewFile {
public:
    explicit NewFile(std::string path);
    ~NewFile();
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    // False when the file could not be made.
    explicit operator bool() const { return static_cast<bool>(fd); }

    // False when these bytes, or any before, could not be written.
    bool Write(std::string_view bytes);

    // Keeps the file when every write succeeded; false, and the file goes, otherwise.
    bool Keep();

private:
    std::string path;
    UniqueFd fd;
    bool written = true;
    bool kept = false;
};

// Copies the regular file at source to a new file at target (mode 0600,
// never replacing one); false, with nothing left at target, when it cannot.
bool CopyRegularFile(const std::string &source, const std::string &target);

// Writes bytes to a new file at target, with the same rules.
bool WriteNewFile(const std::string &target, std::string_view bytes);

// True when folder + relative is a regular file and neither it nor a
// folder between it and folder is a link.
bool IsRegularBelow(const std::string &folder, std::string_view relative);

// Why the file at path cannot be read as a regular file: "missing",
// "permission denied", "not a regular file" or the system's words; "" when
// it can.
std::string WhyUnreadable(const std::string &path);

// Why path is no folder this user may list: "no such folder", "not a
// folder" or "permission denied"; "" when it is one.
std::string WhyNotAFolder(const std::string &path);

// path with every link in it followed (realpath), or path itself when it
// cannot be resolved.
std::string ResolvedPath(const std::string &path);

#endif

/*
** A private folder (mode 0700, under $TMPDIR or /tmp) holding copies of
** stored files, so that SQLite can apply a database's -wal without writing
** beside the original in the backup, or the decrypted copies of an encrypted
** backup's files (then under $XDG_RUNTIME_DIR first, which is the user's
** alone and never on disk).  A base that cannot take the folder gives way to
** the next.  The folder goes with the object, or with RemovePrivateFolders
** when the process is ended by a signal; folders that an ended process left
** behind go at the next start or when the next folder is made.
*/
#ifndef PRIVATE_COPY_H
#define PRIVATE_COPY_H

#include <string>

namespace br {

class PrivateCopy {
public:
    explicit PrivateCopy(bool runtimeFirst = false);
    ~PrivateCopy();
    PrivateCopy(const PrivateCopy &) = delete;
    PrivateCopy &operator=(const PrivateCopy &) = delete;

    // Copies the file at source into the folder as name; the copy's path, or
    // "" when the folder or the copy could not be made.
    std::string Add(const std::string &source, const std::string &name);

    // Where a file named name goes in the folder, or "" when there is no folder.
    std::string PathOf(const std::string &name) const { return folder.empty() ? folder : folder + name; }

    // Why there is no folder ("no private folder can be made in …"), or "".
    const std::string &Problem() const { return problem; }

private:
    std::string folder; // ends in "/"; empty when no base took it
    std::string problem;
};

// Removes the folders of every PrivateCopy of this process, and those that
// processes no longer running left behind: for the end of a process that a
// signal stops, and for its start.
void RemovePrivateFolders();

} // namespace br

#endif

/*
** A private folder (mode 0700, under $TMPDIR or /tmp) holding copies of
** stored files, so that SQLite can apply a database's -wal without writing
** beside the original in the backup, or the decrypted copies of an encrypted
** backup's files (then under $XDG_RUNTIME_DIR first, which is the user's
** alone and never on disk).  The folder goes with the object; folders that
** a killed process left behind go when the next one is made.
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

private:
    std::string folder; // ends in "/"; empty when mkdtemp failed
};

} // namespace br

#endif

/*
** A private folder (mode 0700, under $TMPDIR or /tmp) holding copies of
** stored files, so that SQLite can apply a database's -wal without writing
** beside the original in the backup.  The folder goes with the object.
*/
#ifndef PRIVATE_COPY_H
#define PRIVATE_COPY_H

#include <string>

namespace br {

class PrivateCopy {
public:
    PrivateCopy();
    ~PrivateCopy();
    PrivateCopy(const PrivateCopy &) = delete;
    PrivateCopy &operator=(const PrivateCopy &) = delete;

    // Copies the file at source into the folder as name; the copy's path, or
    // "" when the folder or the copy could not be made.
    std::string Add(const std::string &source, const std::string &name);

private:
    std::string folder; // ends in "/"; empty when mkdtemp failed
};

} // namespace br

#endif

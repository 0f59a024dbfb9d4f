/*
** The Safari scanner (KIND_SAFARI): browsing history from History.plist and
** bookmarks from Bookmarks.db in one array, told apart by "type".  It keeps
** nothing: every scan reads both files again.
*/
#ifndef HISTORY_H
#define HISTORY_H

#include <string>

#include "base/kind.h"

namespace br {

// Appends the entries of the History.plist file at path to the array result.
void ReadHistoryPlist(const std::string &path, plist_t result);

class History : public Kind {
public:
    // Entries in the order the files and their rows were read; empty, never null.
    plist_t Scan(const Catalogue *manifest, std::int32_t flag) override;
};

} // namespace br

#endif

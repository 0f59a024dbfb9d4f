/*
** Safari history of iOS 8 and later: HomeDomain Library/Safari/History.db
** and, from iOS 17, one History.db per profile under
** Library/Safari/Profiles/<id>/.
*/
#ifndef SCHEMA_HISTORY_DB_H
#define SCHEMA_HISTORY_DB_H

#include <plist/plist.h>

namespace br {

class Catalogue;

// Appends one "history" entry per visited page (url, title and time of its
// latest visit, visit count), newest first: the default history, then each
// profile's in catalogue order.  With recover each file's items deleted
// from it that it still holds follow its own, marked recovered.
void AppendHistoryDbEntries(const Catalogue &catalogue, bool recover, plist_t result);

} // namespace br

#endif

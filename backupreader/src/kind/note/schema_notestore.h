/*
** Notes of iOS 9 and later: AppDomainGroup-group.com.apple.notes
** NoteStore.sqlite.  Notes, folders and accounts share the Core Data table
** ZICCLOUDSYNCINGOBJECT; a note is a row of the ICNote entity that has a
** ZICNOTEDATA row.
*/
#ifndef SCHEMA_NOTESTORE_H
#define SCHEMA_NOTESTORE_H

#include <plist/plist.h>

namespace br {

class Catalogue;

// Appends one dictionary per note, in Z_PK order, with the keys of the
// legacy notes, a locked note's body "(locked)"; notes in the Recently
// Deleted folder are marked "deleted": "recently", or left out without
// recentlyDeleted; with recover the notes deleted from the file that it
// still holds follow, marked recovered.
void AppendNoteStoreNotes(const Catalogue &catalogue, plist_t result, bool recentlyDeleted, bool recover);

} // namespace br

#endif

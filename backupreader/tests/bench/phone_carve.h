/*
** Deleted rows as a user gets them back, on databases written as a phone
** writes them: sms.db with the full message table of iOS 17 and the
** triggers that take a conversation's messages with it, AddressBook with
** ABMultiValue beside ABPerson, NoteStore with ZICNOTEDATA beside its notes;
** WAL and rollback journals, auto_vacuum none and incremental; rows deleted
** singly, in runs, whole (a conversation, a person with his numbers, a note
** with its body) and deleted then written over by new rows.  Each database
** goes into a backup of its own that the library scans with every deleted
** row asked for.  Recall per table: of the deleted rows whose record the
** files still hold byte for byte, the share given back whole and in its
** place (a message in its conversation, a number on its own person or on a
** nameless contact, a body on its note or as a note of its own); then the
** items given back that match no deleted row, and stale copies of live rows.
*/
#ifndef PHONE_CARVE_H
#define PHONE_CARVE_H

#include <string>

namespace bench {

// Prints the figures with MET / NOT MET; databases and backups go under root.
void PhoneLikeRecovery(const std::string &root);

} // namespace bench

#endif

/*
** The data of large backups for the benchmarks: databases written by SQLite
** itself from recursive inserts (messages in conversations, an address book
** and calls, each in the form of an older (iOS 9) or a current device) and
** catalogues of either format.
*/
#ifndef LARGE_BACKUP_H
#define LARGE_BACKUP_H

#include <string>

#include "support/catalogue_writer.h"

namespace bench {

enum class Generation { Classic, Modern };

// Conversation i (1 to chats) is with "+1555" and i in seven digits; the
// messages come in short runs per conversation, conversations interleaved
// in time and some far busier than others, texts from a word to a
// paragraph, a third of them sent: as on a phone, and the same in every run.
std::string MessagesSql(Generation generation, int messages, int chats);

// WhatsApp's ChatStorage.sqlite: chat i (1 to chats) with "1555" and i in
// seven digits, every fifth a group of five members, the messages in runs
// per chat, chats interleaved in time as MessagesSql's, a third sent, one in
// twenty a picture whose file is media(i) (MediaPath).
std::string WhatsAppSql(int messages, int chats);

// The path under Message/ of message i's picture.
std::string MediaPath(int message);

// Person i has one mobile number: "+1555" and i in seven digits, or, when
// typed is set, "(555) " and the same digits as a person types them.
std::string AddressBookSql(int persons, bool typed);

// Call i is with "+1555" and 1 + i % numbers in seven digits; ZISO_COUNTRY_CODE
// "us" in the modern store.
std::string CallsSql(Generation generation, int calls, int numbers);

// Record i of a phone's catalogue: a third camera-roll pictures, the rest
// the files of 300 apps and the system's domains, in folders of varied depth,
// with sizes and times as phones have them; a tenth of the pictures carry a
// property.  The same for every i in every run.
test::CatalogueRecord CatalogueRecordOf(int i);

// A Manifest.mbdb of the first count such records at path.
void WriteMbdb(const std::string &path, int count);

// A Manifest.db of the first count such records at path.
void WriteManifestDb(const std::string &path, int count);

} // namespace bench

#endif

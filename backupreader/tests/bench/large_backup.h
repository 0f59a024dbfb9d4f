/*
** The databases of a large backup for the scan benchmarks, written by
** SQLite itself from recursive inserts: messages in conversations, an address
** book and calls, each in the form of an older (iOS 9) or a current device.
*/
#ifndef LARGE_BACKUP_H
#define LARGE_BACKUP_H

#include <string>

namespace bench {

enum class Generation { Classic, Modern };

// Conversation i (1 to chats) is with "+1555" and i in seven digits; the
// messages come in short runs per conversation, conversations interleaved
// in time and some far busier than others, texts from a word to a
// paragraph, a third of them sent: as on a phone, and the same in every run.
std::string MessagesSql(Generation generation, int messages, int chats);

// Person i has one mobile number: "+1555" and i in seven digits, or, when
// typed is set, "(555) " and the same digits as a person types them.
std::string AddressBookSql(int persons, bool typed);

// Call i is with "+1555" and 1 + i % numbers in seven digits; ZISO_COUNTRY_CODE
// "us" in the modern store.
std::string CallsSql(Generation generation, int calls, int numbers);

} // namespace bench

#endif

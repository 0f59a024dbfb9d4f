/*
** The table definitions of the device databases that the scanners read, with
** the columns and types the devices use, and a helper that builds a database
** file from them.  Tests and the sample backup fill them with their own rows.
*/
#ifndef DEVICE_SCHEMAS_H
#define DEVICE_SCHEMAS_H

#include <cstdint>
#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

namespace test {

// The functions the device's schemas call (ab_generate_guid for a new row's guid).
void AddDeviceFunctions(sqlite3 *db);

extern const char kCallHistorySchema[];  // Library/CallHistory/call_history.db
// Library/CallHistoryDB/CallHistory.storedata, iOS 12 on, and as iOS 10-11 wrote it (ZADDRESS BLOB).
extern const char kCallRecordSchema[];
extern const char kCallRecordSchemaBlobAddress[];
extern const char kAddressBookSchema[];  // Library/AddressBook/AddressBook.sqlitedb
extern const char kSmsSchema[];          // Library/SMS/sms.db
extern const char kSmsSchemaModern[];    // the same file as iOS 18 writes it (message table trimmed)
extern const char kNotesSchema[];        // Library/Notes/notes.sqlite
extern const char kNoteStoreSchema[];    // NoteStore.sqlite as iOS 17 writes it (trimmed)
extern const char kSafariHistorySchema[]; // Library/Safari/History.db (iOS 8 on)
extern const char kBookmarksSchema[];    // Library/Safari/Bookmarks.db
extern const char kCalendarSchema[];     // Library/Calendar/Calendar.sqlitedb
extern const char kReminderStoreSchema[];       // Container_v1/Stores/Data-*.sqlite, iOS 16 on
extern const char kReminderObjectStoreSchema[]; // the same store of iOS 13-15
extern const char kPhotosSchema[];       // Media/PhotoData/Photos.sqlite
extern const char kAssetSchema[];        // the same file from iOS 14 (ZASSET, trimmed)
extern const char kRecordingsSchema[];   // Media/Recordings/Recordings.db
// WhatsApp's ChatStorage.sqlite (a Core Data store) and ContactsV2.sqlite.
extern const char kChatStorageSchema[];
extern const char kWhatsAppContactsSchema[];
extern const char kWhatsAppCallsSchema[]; // its CallHistory.sqlite
extern const char kCloudRecordingsSchema[]; // CloudRecordings.db (columns as readers of it name them)
// Library/Voicemail/voicemail.db: of iOS 7 to 9 (ten columns, no map, no
// deleted table), and of today's phones.
extern const char kVoicemailSchemaIos7[];
extern const char kVoicemailSchema[];

// The bytes of a database made by running sql (schema and rows) on an empty
// one; with wal set it is left in WAL mode, as devices write them.
std::string DatabaseBytes(const std::string &sql, bool wal = false);

// A WAL-mode database as a device leaves it between checkpoints: baseSql is
// in the main file, walSql only in the -wal.  Returns {main, wal}.
std::pair<std::string, std::string> DatabaseWithWal(const std::string &baseSql, const std::string &walSql);

// A NoteStore ZDATA: gzip around the protobuf that holds text.
std::string NoteStoreBody(const std::string &text);

// A protobuf field: length-delimited bytes, or a varint.
std::string Field(int number, const std::string &bytes);
std::string FieldVarint(int number, std::uint64_t value);

// An attributedBody as Messages archives it (typedstream) around text.
std::string AttributedBody(const std::string &text);
// A message_summary_info of an edited message: part 0's versions (text,
// Cocoa seconds) from the original to the current one.
std::string EditHistory(const std::vector<std::pair<std::string, double>> &versions);

// An SQL blob literal (X'…') of bytes.
std::string SqlBlob(const std::string &bytes);

// A single-quoted SQL literal of text.
std::string Sql(const std::string &text);

} // namespace test

#endif

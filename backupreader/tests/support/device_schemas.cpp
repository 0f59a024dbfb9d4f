/*
 * Holds the table definitions of a device's databases as SQL scripts and turns such scripts into
 * the bytes of SQLite files. A schema can be joined with INSERT statements, text quoted by Sql and
 * binary values by SqlBlob, and given to DatabaseBytes, or to DatabaseWithWal when part of the
 * data should stay in the write-ahead log. Both run the SQL through MakeDatabase, which registers
 * ab_generate_guid beforehand, and work in a temporary folder that is gone once they return. The
 * other functions build binary values: protobuf fields, a gzipped note body, an attributed string
 * and an edit history.
 */
#include "support/device_schemas.h"

#include <cstdio>
#include <plist/plist.h>
#include <sqlite3.h>
#include <zlib.h>
#include <stdexcept>

#include "support/backup_builder.h"
#include "support/manifest_db_writer.h"

namespace test {

// Creates empty tables, the properties table included, so a fixture that needs a property has to
// insert it. AUTOINCREMENT keeps SQLite from reusing the ROWID of a deleted call, which leaves
// gaps in the numbering as deletions do on a device.
const char kCallHistorySchema[] =
    "CREATE TABLE _SqliteDatabaseProperties (key TEXT, value TEXT, UNIQUE(key));"
    "CREATE TABLE call (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, address TEXT, date INTEGER, "
    "duration INTEGER, flags INTEGER, id INTEGER, name TEXT, country_code TEXT, "
    "network_code TEXT, read INTEGER, assisted INTEGER, face_time_data BLOB, "
    "originalAddress TEXT);";

// ADDRESS_TYPE must be a string literal, because it is joined to its neighbours by the compiler.
// Both call record schemas come from this one text, so a column added here reaches both and they
// can't drift apart in anything but the type of ZADDRESS.
#define CALL_RECORD_SCHEMA(ADDRESS_TYPE)                                                                      \
    "CREATE TABLE ZCALLRECORD ( Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, "                         \
    "ZANSWERED INTEGER, ZCALL_CATEGORY INTEGER, ZCALLTYPE INTEGER, ZDISCONNECTED_CAUSE INTEGER, "                 \
    "ZHANDLE_TYPE INTEGER, ZORIGINATED INTEGER, ZREAD INTEGER, "                                                  \
    "ZDATE TIMESTAMP, ZDURATION FLOAT, ZADDRESS " ADDRESS_TYPE ", ZISO_COUNTRY_CODE VARCHAR, "                     \
    "ZLOCATION VARCHAR, ZNAME VARCHAR, ZSERVICE_PROVIDER VARCHAR, ZUNIQUE_ID VARCHAR);"                           \
    "CREATE TABLE ZHANDLE ( Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, "                             \
    "ZTYPE INTEGER, ZNORMALIZEDVALUE VARCHAR, ZVALUE VARCHAR );"
// VARCHAR gives ZADDRESS text affinity: a number inserted without quotes, such as 5551234, is
// stored as the text '5551234'.
const char kCallRecordSchema[] = CALL_RECORD_SCHEMA("VARCHAR");
// A BLOB column converts nothing, so ZADDRESS keeps the type it was inserted with: X'35' stays a
// blob and '5' stays text. A reader has to cope with both.
const char kCallRecordSchemaBlobAddress[] = CALL_RECORD_SCHEMA("BLOB");
#undef CALL_RECORD_SCHEMA

// The guid columns default to ab_generate_guid(), which is not part of SQLite, so a connection
// that inserts people or values without a guid must have had AddDeviceFunctions called on it.
// UNIQUE(guid) also needs a new value on each call. ABMultiValueLabel and ABMultiValueEntryKey
// declare just a value; a row there can be referred to by its implicit rowid, which counts 1, 2, 3
// in the order of insertion into a fresh table.
const char kAddressBookSchema[] =
    "CREATE TABLE ABPerson (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, First TEXT, Last TEXT, "
    "Middle TEXT, FirstPhonetic TEXT, MiddlePhonetic TEXT, LastPhonetic TEXT, "
    "Organization TEXT, Department TEXT, Note TEXT, Kind INTEGER, Birthday TEXT, "
    "JobTitle TEXT, Nickname TEXT, Prefix TEXT, Suffix TEXT, FirstSort TEXT, LastSort TEXT, "
    "CreationDate INTEGER, ModificationDate INTEGER, CompositeNameFallback TEXT, "
    "ExternalIdentifier TEXT, ExternalModificationTag TEXT, ExternalUUID TEXT, StoreID INTEGER, "
    "DisplayName TEXT, ExternalRepresentation BLOB, FirstSortSection TEXT, "
    "LastSortSection TEXT, FirstSortLanguageIndex INTEGER DEFAULT 2147483647, "
    "LastSortLanguageIndex INTEGER DEFAULT 2147483647, PersonLink INTEGER DEFAULT -1, "
    "ImageURI TEXT, IsPreferredName INTEGER DEFAULT 1, guid TEXT NOT NULL DEFAULT (ab_generate_guid()), "
    "PhonemeData TEXT, UNIQUE(guid));"
    "CREATE TABLE ABMultiValue (UID INTEGER PRIMARY KEY, record_id INTEGER, property INTEGER, "
    "identifier INTEGER, label INTEGER, value TEXT, guid TEXT NOT NULL DEFAULT (ab_generate_guid()), UNIQUE(guid));"
    "CREATE TABLE ABMultiValueLabel (value TEXT, UNIQUE(value));"
    "CREATE TABLE ABMultiValueEntry (parent_id INTEGER, key INTEGER, value TEXT, "
    "UNIQUE(parent_id, key));"
    "CREATE TABLE ABMultiValueEntryKey (value TEXT, UNIQUE(value));";

// Messages and chats need a guid of their own in each INSERT, as the column is NOT NULL and UNIQUE
// without a default. A handle is unique per id and service together, so one phone number may
// appear once for each service. The cascades take effect only with foreign keys switched on, which
// MakeDatabase doesn't do; by SQLite's usual default, deleting a message leaves its join rows
// behind.
const char kSmsSchema[] =
    "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE, id TEXT NOT NULL, "
    "country TEXT, service TEXT NOT NULL, uncanonicalized_id TEXT, "
    "UNIQUE (id, service));"
    "CREATE TABLE chat (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, "
    "style INTEGER, state INTEGER, account_id TEXT, properties BLOB, chat_identifier TEXT, "
    "service_name TEXT, room_name TEXT, account_login TEXT, is_archived INTEGER DEFAULT 0, "
    "last_addressed_handle TEXT, display_name TEXT, group_id TEXT);"
    "CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, "
    "text TEXT, replace INTEGER DEFAULT 0, service_center TEXT, handle_id INTEGER DEFAULT 0, "
    "subject TEXT, country TEXT, attributedBody BLOB, version INTEGER DEFAULT 0, "
    "type INTEGER DEFAULT 0, service TEXT, account TEXT, account_guid TEXT, "
    "error INTEGER DEFAULT 0, date INTEGER, date_read INTEGER, date_delivered INTEGER, "
    "is_delivered INTEGER DEFAULT 0, is_finished INTEGER DEFAULT 0, "
    "is_emote INTEGER DEFAULT 0, is_from_me INTEGER DEFAULT 0, is_empty INTEGER DEFAULT 0, "
    "is_delayed INTEGER DEFAULT 0, is_auto_reply INTEGER DEFAULT 0, "
    "is_prepared INTEGER DEFAULT 0, is_read INTEGER DEFAULT 0, "
    "is_system_message INTEGER DEFAULT 0, is_sent INTEGER DEFAULT 0, "
    "has_dd_results INTEGER DEFAULT 0, cache_has_attachments INTEGER DEFAULT 0);"
    "CREATE TABLE chat_handle_join (chat_id INTEGER REFERENCES chat (ROWID) ON DELETE CASCADE, "
    "handle_id INTEGER REFERENCES handle (ROWID) ON DELETE CASCADE, "
    "UNIQUE(chat_id, handle_id));"
    "CREATE TABLE chat_message_join (chat_id INTEGER REFERENCES chat (ROWID) ON DELETE "
    "CASCADE, message_id INTEGER REFERENCES message (ROWID) ON DELETE CASCADE, "
    "PRIMARY KEY (chat_id, message_id));";

// Not a superset of kSmsSchema: message gains columns for replies, edits and retractions but lacks
// older ones such as error and service_center, so a query naming those fails here. It also adds
// the attachment tables and chat_recoverable_message_join, which holds a delete_date for each chat
// and message pair. An attachment needs both guid and original_guid, each NOT NULL and UNIQUE with
// no default.
const char kSmsSchemaModern[] =
    "CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, "
    "text TEXT, handle_id INTEGER DEFAULT 0, subject TEXT, attributedBody BLOB, service TEXT, "
    "account TEXT, date INTEGER, date_read INTEGER, date_delivered INTEGER, "
    "is_delivered INTEGER DEFAULT 0, is_from_me INTEGER DEFAULT 0, is_read INTEGER DEFAULT 0, "
    "is_sent INTEGER DEFAULT 0, cache_has_attachments INTEGER DEFAULT 0, cache_roomnames TEXT, "
    "item_type INTEGER DEFAULT 0, group_title TEXT, group_action_type INTEGER DEFAULT 0, "
    "associated_message_guid TEXT, associated_message_type INTEGER DEFAULT 0, "
    "balloon_bundle_id TEXT, payload_data BLOB, message_summary_info BLOB, "
    "thread_originator_guid TEXT, thread_originator_part TEXT, date_edited INTEGER DEFAULT 0, "
    "date_retracted INTEGER DEFAULT 0, is_audio_message INTEGER DEFAULT 0, expressive_send_style_id TEXT, "
    "other_handle INTEGER DEFAULT 0, associated_message_emoji TEXT);"
    "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE, id TEXT NOT NULL, "
    "country TEXT, service TEXT NOT NULL, uncanonicalized_id TEXT, person_centric_id TEXT, "
    "UNIQUE (id, service) );"
    "CREATE TABLE chat (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, "
    "style INTEGER, state INTEGER, chat_identifier TEXT, service_name TEXT, room_name TEXT, "
    "account_login TEXT, display_name TEXT, group_id TEXT);"
    "CREATE TABLE chat_message_join (chat_id INTEGER REFERENCES chat (ROWID) ON DELETE CASCADE, "
    "message_id INTEGER REFERENCES message (ROWID) ON DELETE CASCADE, "
    "message_date INTEGER DEFAULT 0, PRIMARY KEY (chat_id, message_id));"
    "CREATE TABLE chat_handle_join (chat_id INTEGER REFERENCES chat (ROWID) ON DELETE CASCADE, "
    "handle_id INTEGER REFERENCES handle (ROWID) ON DELETE CASCADE, UNIQUE(chat_id, handle_id));"
    "CREATE TABLE chat_recoverable_message_join (chat_id INTEGER REFERENCES chat (ROWID) ON DELETE CASCADE, "
    "message_id INTEGER REFERENCES message (ROWID) ON DELETE CASCADE, delete_date INTEGER, "
    "ck_sync_state INTEGER DEFAULT 0, PRIMARY KEY (chat_id, message_id));"
    "CREATE TABLE attachment (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, "
    "created_date INTEGER DEFAULT 0, filename TEXT, uti TEXT, mime_type TEXT, "
    "transfer_state INTEGER DEFAULT 0, is_outgoing INTEGER DEFAULT 0, transfer_name TEXT, "
    "total_bytes INTEGER DEFAULT 0, is_sticker INTEGER DEFAULT 0, hide_attachment INTEGER DEFAULT 0, "
    "original_guid TEXT UNIQUE NOT NULL);"
    "CREATE TABLE message_attachment_join (message_id INTEGER REFERENCES message (ROWID) ON DELETE CASCADE, "
    "attachment_id INTEGER REFERENCES attachment (ROWID) ON DELETE CASCADE, "
    "UNIQUE(message_id, attachment_id));";

// A note's text lives apart from the note, in ZNOTEBODY. ZBODY and ZOWNER are plain integers
// without REFERENCES, so SQLite accepts any number there, and a fixture has to give the two rows
// matching keys itself.
const char kNotesSchema[] =
    "CREATE TABLE ZNOTE (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, "
    "ZCONTAINSCJK INTEGER, ZCONTENTTYPE INTEGER, ZDELETEDFLAG INTEGER, "
    "ZEXTERNALFLAGS INTEGER, ZEXTERNALSERVERINTID INTEGER, ZINTEGERID INTEGER, "
    "ZISBOOKKEEPINGENTRY INTEGER, ZBODY INTEGER, ZSTORE INTEGER, "
    "ZCREATIONDATE TIMESTAMP, ZMODIFICATIONDATE TIMESTAMP, ZAUTHOR VARCHAR, "
    "ZTITLE VARCHAR, ZSUMMARY VARCHAR, ZGUID VARCHAR, ZSERVERID VARCHAR);"
    "CREATE TABLE ZNOTEBODY (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, "
    "ZOWNER INTEGER, ZCONTENT VARCHAR, ZEXTERNALCONTENTREF VARCHAR, "
    "ZEXTERNALREPRESENTATION BLOB);";

// Notes, accounts and folders share the table ZICCLOUDSYNCINGOBJECT, and Z_ENT tells them apart.
// The rows put into Z_PRIMARYKEY name the numbers: a row with Z_ENT 11 is a note, 13 an account
// and 14 a folder. Fixture rows must use these numbers, or a reader that looks the entity up by
// name won't find them. Since the script already inserts those three rows, adding one of them
// again breaks the primary key.
const char kNoteStoreSchema[] =
    "CREATE TABLE ZICCLOUDSYNCINGOBJECT ( Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, "
    "ZISPASSWORDPROTECTED INTEGER, ZMARKEDFORDELETION INTEGER, ZACCOUNT7 INTEGER, "
    "ZISPINNED INTEGER, ZFOLDER INTEGER, ZNOTEDATA INTEGER, ZFOLDERTYPE INTEGER, ZOWNER INTEGER, "
    "ZPARENT INTEGER, ZCREATIONDATE1 TIMESTAMP, ZCREATIONDATE3 TIMESTAMP, "
    "ZMODIFICATIONDATE1 TIMESTAMP, ZIDENTIFIER VARCHAR, ZTITLE1 VARCHAR, ZSNIPPET VARCHAR, "
    "ZNAME VARCHAR, ZTITLE2 VARCHAR);"
    "CREATE INDEX ZICCLOUDSYNCINGOBJECT_ZIDENTIFIER_INDEX ON ZICCLOUDSYNCINGOBJECT (ZIDENTIFIER);"
    "CREATE TABLE ZICNOTEDATA ( Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, "
    "ZNOTE INTEGER, ZCRYPTOINITIALIZATIONVECTOR BLOB, ZCRYPTOTAG BLOB, ZDATA BLOB );"
    "CREATE INDEX ZICNOTEDATA_ZNOTE_INDEX ON ZICNOTEDATA (ZNOTE);"
    "CREATE TABLE Z_PRIMARYKEY (Z_ENT INTEGER PRIMARY KEY, Z_NAME VARCHAR, Z_SUPER INTEGER, Z_MAX INTEGER);"
    "INSERT INTO Z_PRIMARYKEY VALUES (11,'ICNote',0,0),(13,'ICAccount',0,0),(14,'ICFolder',0,0);";

// An address has one row in history_items, because url is UNIQUE; a second visit is another
// history_visits row with the same history_item. Each item must also supply visit_count,
// daily_visit_counts, should_recompute_derived_visit_counts and visit_count_score, which are NOT
// NULL without a default. The UNIQUE redirect columns still allow many visits without a redirect,
// as SQLite treats NULLs as distinct from each other.
const char kSafariHistorySchema[] =
    "CREATE TABLE history_items (id INTEGER PRIMARY KEY AUTOINCREMENT, url TEXT NOT NULL UNIQUE, "
    "domain_expansion TEXT NULL, visit_count INTEGER NOT NULL, daily_visit_counts BLOB NOT NULL, "
    "weekly_visit_counts BLOB NULL, autocomplete_triggers BLOB NULL, "
    "should_recompute_derived_visit_counts INTEGER NOT NULL, visit_count_score INTEGER NOT NULL);"
    "CREATE TABLE history_visits (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "history_item INTEGER NOT NULL REFERENCES history_items(id) ON DELETE CASCADE, "
    "visit_time REAL NOT NULL, title TEXT NULL, load_successful BOOLEAN NOT NULL DEFAULT 1, "
    "http_non_get BOOLEAN NOT NULL DEFAULT 0, synthesized BOOLEAN NOT NULL DEFAULT 0, "
    "redirect_source INTEGER NULL UNIQUE REFERENCES history_visits(id) ON DELETE CASCADE, "
    "redirect_destination INTEGER NULL UNIQUE REFERENCES history_visits(id) ON DELETE CASCADE, "
    "origin INTEGER NOT NULL DEFAULT 0, generation INTEGER NOT NULL DEFAULT 0, attributes INTEGER NOT NULL DEFAULT 0, "
    "score INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE history_tombstones (id INTEGER PRIMARY KEY AUTOINCREMENT, start_time REAL NOT NULL, "
    "end_time REAL NOT NULL, url TEXT, generation INTEGER NOT NULL DEFAULT 0);";

const char kBookmarksSchema[] =
    "CREATE TABLE bookmarks (id INTEGER PRIMARY KEY AUTOINCREMENT, special_id INTEGER DEFAULT 0, "
    "parent INTEGER, type INTEGER, title TEXT, url TEXT COLLATE NOCASE, "
    "num_children INTEGER DEFAULT 0, editable INTEGER DEFAULT 1, deletable INTEGER DEFAULT 1, "
    "hidden INTEGER DEFAULT 0, hidden_ancestor_count INTEGER DEFAULT 0, "
    "order_index INTEGER NOT NULL, external_uuid TEXT, read INTEGER DEFAULT NULL, "
    "last_modified REAL, server_id TEXT, sync_key TEXT, sync_data BLOB, "
    "added INTEGER DEFAULT 1, deleted INTEGER DEFAULT 0, extra_attributes BLOB);";

// One table serves timed and due items: CalendarItem has start_date and end_date beside due_date
// and completion_date, with entity_type to separate the kinds. calendar_id and location_id are
// unchecked integers, so an item can point at a calendar or location that doesn't exist, and an
// inner join would then drop it.
const char kCalendarSchema[] =
    "CREATE TABLE Calendar (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, store_id INTEGER, "
    "title TEXT, flags INTEGER, color TEXT, type TEXT, supported_entity_types INTEGER, "
    "external_id TEXT, external_mod_tag TEXT, external_id_tag TEXT, "
    "external_rep BLOB, display_order INTEGER, UUID TEXT, shared_owner_name TEXT);"
    "CREATE TABLE Location (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT, "
    "address TEXT, latitude REAL, longitude REAL, reference_frame INTEGER, "
    "radius REAL, map_kit_handle BLOB, item_owner_id INTEGER);"
    "CREATE TABLE CalendarItem (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, summary TEXT, "
    "location_id INTEGER, description TEXT, start_date REAL, start_tz TEXT, "
    "end_date REAL, all_day INTEGER, calendar_id INTEGER, orig_item_id INTEGER, "
    "orig_date REAL, organizer_id INTEGER, self_attendee_id INTEGER, status INTEGER, "
    "availability INTEGER, privacy_level INTEGER, url TEXT, last_modified REAL, "
    "sequence_num INTEGER, birthday_id INTEGER, modified_properties INTEGER, "
    "external_tracking_status INTEGER, external_id TEXT, external_mod_tag TEXT, "
    "unique_identifier TEXT, external_schedule_id TEXT, external_rep BLOB, "
    "response_comment TEXT, hidden INTEGER, has_recurrences INTEGER, has_attendees INTEGER, "
    "UUID TEXT, entity_type INTEGER, priority INTEGER, due_date REAL, due_tz TEXT, "
    "due_all_day INTEGER, completion_date REAL, creation_date REAL, conference TEXT);";

// Reminders and lists have a table each here, so no entity number is needed to tell them apart.
// Z_PRIMARYKEY is created without rows, unlike in kReminderObjectStoreSchema.
const char kReminderStoreSchema[] =
    "CREATE TABLE ZREMCDREMINDER (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, "
    "ZCOMPLETED INTEGER, ZFLAGGED INTEGER, ZMARKEDFORDELETION INTEGER, ZPRIORITY INTEGER, ZLIST INTEGER, "
    "ZCOMPLETIONDATE TIMESTAMP, ZCREATIONDATE TIMESTAMP, ZDUEDATE TIMESTAMP, ZLASTMODIFIEDDATE TIMESTAMP, "
    "ZNOTES VARCHAR, ZTITLE VARCHAR, ZALLDAY INTEGER, ZTIMEZONE VARCHAR);"
    "CREATE TABLE ZREMCDBASELIST (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZNAME VARCHAR);"
    "CREATE TABLE Z_PRIMARYKEY (Z_ENT INTEGER PRIMARY KEY, Z_NAME VARCHAR, Z_SUPER INTEGER, Z_MAX INTEGER);";

// Here lists and reminders share ZREMCDOBJECT, and a reader has to filter by Z_ENT: 21 for a list,
// 24 for a reminder, as the rows of Z_PRIMARYKEY say. The table has no ZFLAGGED, ZALLDAY or
// ZCREATIONDATE, so a query written for ZREMCDREMINDER can't simply be pointed at it.
const char kReminderObjectStoreSchema[] =
    "CREATE TABLE ZREMCDOBJECT (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, "
    "ZCOMPLETED INTEGER, ZMARKEDFORDELETION INTEGER, ZPRIORITY INTEGER, ZLIST INTEGER, "
    "ZDUEDATE TIMESTAMP, ZCOMPLETIONDATE TIMESTAMP, ZNAME VARCHAR, ZNOTES VARCHAR, ZTITLE VARCHAR, "
    "ZTITLE1 VARCHAR);"
    "CREATE TABLE Z_PRIMARYKEY (Z_ENT INTEGER PRIMARY KEY, Z_NAME VARCHAR, Z_SUPER INTEGER, Z_MAX INTEGER);"
    "INSERT INTO Z_PRIMARYKEY VALUES (21,'REMCDList',0,0),(24,'REMCDReminder',0,0);";

// Folder and file name are separate columns, ZDIRECTORY and ZFILENAME, and both are needed to
// reach the stored picture. The table has coordinates but no columns for hidden, favourite or
// trashed items.
const char kPhotosSchema[] =
    "CREATE TABLE ZGENERICASSET (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, "
    "ZCLOUDHASSUBSTANTIVEREVISIONS INTEGER, ZCOMPLETE INTEGER, ZFLAGGED INTEGER, "
    "ZHASADJUSTMENTS INTEGER, ZHEIGHT INTEGER, ZKIND INTEGER, ZKINDSUBTYPE INTEGER, "
    "ZORIENTATION INTEGER, ZSAVEDASSETTYPE INTEGER, ZWIDTH INTEGER, ZMOMENT INTEGER, "
    "ZADDEDDATE TIMESTAMP, ZDATECREATED TIMESTAMP, ZDURATION FLOAT, "
    "ZLATITUDE FLOAT, ZLONGITUDE FLOAT, ZMODIFICATIONDATE TIMESTAMP, "
    "ZSORTTOKEN FLOAT, ZDIRECTORY VARCHAR, ZFILENAME VARCHAR, ZTITLE VARCHAR, "
    "ZUNIFORMTYPEIDENTIFIER VARCHAR, ZUUID VARCHAR, ZLOCATIONDATA BLOB);";

// Besides the table's new name, the columns differ from ZGENERICASSET: ZHIDDEN, ZFAVORITE and
// ZTRASHEDSTATE are present, while ZLATITUDE, ZLONGITUDE and ZTITLE are gone. A reader must check
// which table and columns it has before naming them.
const char kAssetSchema[] =
    "CREATE TABLE ZASSET (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, "
    "ZCLOUDLOCALSTATE INTEGER, ZCLOUDPLACEHOLDERKIND INTEGER, ZCOMPLETE INTEGER, ZFAVORITE INTEGER, "
    "ZHEIGHT INTEGER, ZHIDDEN INTEGER, ZKIND INTEGER, ZKINDSUBTYPE INTEGER, ZPLAYBACKSTYLE INTEGER, "
    "ZSAVEDASSETTYPE INTEGER, ZTRASHEDSTATE INTEGER, ZVISIBILITYSTATE INTEGER, ZWIDTH INTEGER, "
    "ZADDITIONALATTRIBUTES INTEGER, ZMASTER INTEGER, ZDATECREATED TIMESTAMP, ZDURATION FLOAT, "
    "ZMODIFICATIONDATE TIMESTAMP, ZTRASHEDDATE TIMESTAMP, ZCLOUDASSETGUID VARCHAR, "
    "ZDIRECTORY VARCHAR, ZFILENAME VARCHAR, ZUNIFORMTYPEIDENTIFIER VARCHAR, ZUUID VARCHAR);";

// Has neither receiver nor label in voicemail, nor the tables map and deleted, so SQL naming those
// fails on a database made from it.
const char kVoicemailSchemaIos7[] =
    "CREATE TABLE _SqliteDatabaseProperties (key TEXT, value TEXT, UNIQUE(key));"
    "CREATE TABLE voicemail (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, remote_uid INTEGER, date INTEGER, "
    "token TEXT, sender TEXT, callback_num TEXT, duration INTEGER, expiration INTEGER, trashed_date INTEGER, "
    "flags INTEGER);"
    "CREATE INDEX date_index on voicemail(date);"
    "CREATE INDEX remote_uid_index on voicemail(remote_uid);";

// The deleted table has the same columns in the same order as voicemail, so INSERT INTO deleted
// SELECT * FROM voicemail moves rows over unchanged.
const char kVoicemailSchema[] =
    "CREATE TABLE _SqliteDatabaseProperties (key TEXT, value TEXT, UNIQUE(key));"
    "CREATE TABLE voicemail (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, remote_uid INTEGER, date INTEGER, "
    "token TEXT, sender TEXT, callback_num TEXT, duration INTEGER, expiration INTEGER, trashed_date INTEGER, "
    "flags INTEGER, receiver TEXT, label TEXT);"
    "CREATE INDEX date_index on voicemail(date);"
    "CREATE INDEX remote_uid_index on voicemail(remote_uid);"
    "CREATE TABLE map (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, account TEXT, label TEXT);"
    "CREATE TABLE deleted (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, remote_uid INTEGER, date INTEGER, "
    "token TEXT, sender TEXT, callback_num TEXT, duration INTEGER, expiration INTEGER, trashed_date INTEGER, "
    "flags INTEGER, receiver TEXT, label TEXT);";

// Contains each column of ZRECORDING and more, so a query limited to those shared columns needs
// just another table name. A FLOAT column such as ZDURATION stores an inserted 12 as 12.0.
const char kCloudRecordingsSchema[] =
    "CREATE TABLE ZCLOUDRECORDING (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, "
    "ZFLAGS INTEGER, ZFOLDER INTEGER, ZDATE TIMESTAMP, ZDURATION FLOAT, ZEVICTIONDATE TIMESTAMP, "
    "ZCUSTOMLABEL VARCHAR, ZCUSTOMLABELFORSORTING VARCHAR, ZENCRYPTEDTITLE VARCHAR, ZPATH VARCHAR, "
    "ZUNIQUEID VARCHAR);";

// The smaller layout: it has no ZFLAGS, ZFOLDER or ZEVICTIONDATE, and ZCUSTOMLABEL is its one
// column for a title.
const char kRecordingsSchema[] =
    "CREATE TABLE ZRECORDING (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, "
    "ZDATE TIMESTAMP, ZDURATION FLOAT, ZCUSTOMLABEL VARCHAR, ZPATH VARCHAR);";

// Z_PRIMARYKEY is filled with the entity numbers of the eight data tables, such as 10 for
// messages, and Z_MAX stays 0 whatever rows a fixture adds. Messages and media items refer to each
// other in both directions, through ZMEDIAITEM and ZMESSAGE. These are unchecked integers, so a
// fixture has to set both sides for a reader to find the pair from either end.
const char kChatStorageSchema[] =
    "CREATE TABLE ZWACHATSESSION ( Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZARCHIVED INTEGER, "
    "ZHIDDEN INTEGER, ZREMOVED INTEGER, ZSESSIONTYPE INTEGER, ZUNREADCOUNT INTEGER, ZGROUPINFO INTEGER, "
    "ZLASTMESSAGE INTEGER, ZLASTMESSAGEDATE TIMESTAMP, ZCONTACTJID VARCHAR, ZLASTMESSAGETEXT VARCHAR, "
    "ZPARTNERNAME VARCHAR );"
    "CREATE TABLE ZWAMESSAGE ( Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZCHILDMESSAGESDELIVEREDCOUNT INTEGER, "
    "ZDOCID INTEGER, ZENCRETRYCOUNT INTEGER, ZFILTEREDRECIPIENTCOUNT INTEGER, ZFLAGS INTEGER, ZGROUPEVENTTYPE INTEGER, "
    "ZISFROMME INTEGER, ZMESSAGEERRORSTATUS INTEGER, ZMESSAGESTATUS INTEGER, ZMESSAGETYPE INTEGER, ZSORT INTEGER, "
    "ZSPOTLIGHTSTATUS INTEGER, ZSTARRED INTEGER, ZCHATSESSION INTEGER, ZGROUPMEMBER INTEGER, ZLASTSESSION INTEGER, "
    "ZMEDIAITEM INTEGER, ZMESSAGEINFO INTEGER, ZPARENTMESSAGE INTEGER, ZMESSAGEDATE TIMESTAMP, ZSENTDATE TIMESTAMP, "
    "ZFROMJID VARCHAR, ZMEDIASECTIONID VARCHAR, ZPHASH VARCHAR, ZPUSHNAME VARCHAR, ZSTANZAID VARCHAR, ZTEXT VARCHAR, "
    "ZTOJID VARCHAR );"
    "CREATE INDEX ZWAMESSAGE_ZCHATSESSION_INDEX ON ZWAMESSAGE (ZCHATSESSION);"
    "CREATE INDEX ZWAMESSAGE_ZSTANZAID_INDEX ON ZWAMESSAGE (ZSTANZAID);"
    "CREATE TABLE ZWAMEDIAITEM ( Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZCLOUDSTATUS INTEGER, "
    "ZFILESIZE INTEGER, ZMEDIAORIGIN INTEGER, ZMOVIEDURATION INTEGER, ZMESSAGE INTEGER, ZASPECTRATIO FLOAT, "
    "ZHACCURACY FLOAT, ZLATITUDE FLOAT, ZLONGITUDE FLOAT, ZMEDIAURLDATE TIMESTAMP, ZAUTHORNAME VARCHAR, "
    "ZCOLLECTIONNAME VARCHAR, ZMEDIALOCALPATH VARCHAR, ZMEDIAURL VARCHAR, ZTHUMBNAILLOCALPATH VARCHAR, ZTITLE VARCHAR, "
    "ZVCARDNAME VARCHAR, ZVCARDSTRING VARCHAR, ZXMPPTHUMBPATH VARCHAR, ZMEDIAKEY BLOB, ZMETADATA BLOB );"
    "CREATE TABLE ZWAGROUPMEMBER ( Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZCONTACTABID INTEGER, "
    "ZISACTIVE INTEGER, ZISADMIN INTEGER, ZSENDERKEYSENT INTEGER, ZCHATSESSION INTEGER, ZRECENTGROUPCHAT INTEGER, "
    "ZCONTACTIDENTIFIER VARCHAR, ZCONTACTNAME VARCHAR, ZFIRSTNAME VARCHAR, ZMEMBERJID VARCHAR );"
    "CREATE TABLE ZWAGROUPINFO ( Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZSTATE INTEGER, "
    "ZCHATSESSION INTEGER, ZCREATIONDATE TIMESTAMP, ZSUBJECTTIMESTAMP TIMESTAMP, ZCREATORJID VARCHAR, "
    "ZPICTUREID VARCHAR, ZPICTUREPATH VARCHAR, ZSOURCEJID VARCHAR, ZSUBJECTOWNERJID VARCHAR );"
    "CREATE TABLE ZWAPROFILEPUSHNAME ( Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZJID VARCHAR, "
    "ZPUSHNAME VARCHAR );"
    "CREATE TABLE ZWAMESSAGEINFO ( Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZMESSAGE INTEGER, "
    "ZRECEIPTINFO BLOB );"
    "CREATE TABLE ZWAMESSAGEDATAITEM ( Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZINDEX INTEGER, "
    "ZMESSAGE INTEGER, ZCONTENT1 VARCHAR, ZCONTENT2 VARCHAR, ZMATCHEDTEXT VARCHAR, ZSECTIONID VARCHAR, "
    "ZSUMMARY VARCHAR, ZTITLE VARCHAR );"
    "CREATE TABLE Z_PRIMARYKEY (Z_ENT INTEGER PRIMARY KEY, Z_NAME VARCHAR, Z_SUPER INTEGER, Z_MAX INTEGER);"
    "INSERT INTO Z_PRIMARYKEY VALUES (1,'WAChatSession',0,0),(6,'WAGroupInfo',0,0),(7,'WAGroupMember',0,0),"
    "(9,'WAMediaItem',0,0),(10,'WAMessage',0,0),(12,'WAMessageDataItem',0,0),(13,'WAMessageInfo',0,0),"
    "(15,'WAProfilePushName',0,0);";

// A call's facts are spread over three tables: incoming, missed and video are known only to the
// aggregate, duration and the call's id only to the event, and a participant's address only to the
// participant row. Z1CALLEVENTS and Z1PARTICIPANTS are integers without constraints, so a wrong
// number there goes unnoticed by SQLite.
const char kWhatsAppCallsSchema[] =
    "CREATE TABLE ZWACDCALLEVENT ( Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZOUTCOME INTEGER, "
    "Z1CALLEVENTS INTEGER, ZDATE TIMESTAMP, ZDURATION FLOAT, ZCALLIDSTRING VARCHAR, ZGROUPJIDSTRING VARCHAR );"
    "CREATE TABLE ZWAAGGREGATECALLEVENT ( Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZINCOMING INTEGER, "
    "ZMISSED INTEGER, ZVIDEO INTEGER, ZFIRSTDATE TIMESTAMP );"
    "CREATE TABLE ZWACDCALLEVENTPARTICIPANT ( Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, "
    "ZOUTCOME INTEGER, Z1PARTICIPANTS INTEGER, ZJIDSTRING VARCHAR );";

// Apart from the key nothing is required, so a contact may lack a name or number. Phone numbers
// should be inserted as quoted text: unquoted, 0123 is read as a number and loses its leading
// zero.
const char kWhatsAppContactsSchema[] =
    "CREATE TABLE ZWAADDRESSBOOKCONTACT ( Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, "
    "ZABOUTTEXT VARCHAR, ZFULLNAME VARCHAR, ZGIVENNAME VARCHAR, ZPHONENUMBER VARCHAR, ZWHATSAPPID VARCHAR );";

// Must run on each connection that relies on the guid defaults, as SQLite keeps functions per
// connection and not in the file. The count starts at 0 with each call, so the first guid made in
// a new database ends in 000000000001.
void AddDeviceFunctions(sqlite3 *db)
{
    // Numbered in the order rows are made, so that a fixture comes out the same each time.
    auto guid = [](sqlite3_context *context, int, sqlite3_value **) {
        long long &made = *static_cast<long long *>(sqlite3_user_data(context));
        // A guid is 36 characters, which leaves room for the closing zero.
        char text[48];
        std::snprintf(text, sizeof text, "5EED0000-0000-4000-8000-%012lld", ++made);
        // SQLITE_TRANSIENT makes SQLite copy the text, which is a local array and gone after the
        // return.
        sqlite3_result_text(context, text, -1, SQLITE_TRANSIENT);
    };
    // SQLite owns the counter from here and calls the last function to delete it, at the latest
    // when the connection closes. The function isn't marked deterministic, since two calls must
    // give different results.
    sqlite3_create_function_v2(db, "ab_generate_guid", 0, SQLITE_UTF8, new long long(0), guid, nullptr, nullptr,
                               [](void *made) { delete static_cast<long long *>(made); });
}

namespace {

// Runs script on a new database at path; with keepWal set, closing leaves
// the WAL as it is instead of checkpointing it into the main file.
void MakeDatabase(const std::string &path, const std::string &script, bool keepWal)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // Before the script, whose inserts may use the function through a column's default.
    AddDeviceFunctions(db);
    if (keepWal)
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char *error = nullptr;
    int rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error);
    // Copied because sqlite3_free releases the text; error stays null when the script succeeds.
    std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    // Closed before the throw, so that a failing script doesn't leave the connection open.
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("fixture SQL failed: " + message);
}

} // namespace

std::string DatabaseBytes(const std::string &sql, bool wal)
{
    TempDir dir;
    const std::string path = dir.Path() + "db.sqlite";
    // The journal mode is recorded in the file's header, so with wal set the result is marked as a
    // WAL database. Closing still moves the log's contents into the main file, so the bytes
    // returned hold the data in full.
    MakeDatabase(path, (wal ? "PRAGMA journal_mode=WAL;" : "") + sql, false);
    return ReadFileBytes(path);
}

std::pair<std::string, std::string> DatabaseWithWal(const std::string &baseSql, const std::string &walSql)
{
    TempDir dir;
    const std::string path = dir.Path() + "db.sqlite";
    // The order decides where the data lands. The checkpoint moves baseSql into the main file and
    // empties the log; with automatic checkpoints then off, walSql stays in the log, and keepWal
    // stops the close from merging and deleting it. With a CREATE TABLE as baseSql and an INSERT
    // as walSql, the first result has the table but no row, which is found only in the second.
    MakeDatabase(path,
                 "PRAGMA journal_mode=WAL;" + baseSql + ";PRAGMA wal_checkpoint(TRUNCATE);" +
                     "PRAGMA wal_autocheckpoint=0;" + walSql,
                 true);
    return {ReadFileBytes(path), ReadFileBytes(path + "-wal")};
}

namespace {

// Protobuf's variable-length integer: seven bits a byte, lowest first, with the top bit set while
// more follow. 300 gives AC and then 02. The loop runs at least once, so 0 becomes one zero byte.
std::string Varint(std::uint64_t value)
{
    std::string out;
    do {
        out += static_cast<char>((value & 0x7F) | (value > 0x7F ? 0x80 : 0));
        value >>= 7;
    } while (value != 0);
    return out;
}

} // namespace

std::string Field(int number, const std::string &bytes)
{
    // The low three bits of the key are the wire type, 2 for a length and bytes. Field(2, "hi") is
    // 12 02 68 69.
    return Varint(static_cast<std::uint64_t>(number) << 3 | 2) + Varint(bytes.size()) + bytes;
}

std::string FieldVarint(int number, std::uint64_t value)
{
    // Wire type 0, a bare number: FieldVarint(1, 5) is 08 05.
    return Varint(static_cast<std::uint64_t>(number) << 3) + Varint(value);
}

std::string NoteStoreBody(const std::string &text)
{
    // NoteStoreProto { 2: Document { 2: version, 3: Note { 2: text, 5: run } } }
    const std::string note = Field(2, text) + Field(5, FieldVarint(1, text.size()));
    // Built from the inside out, because a field's length prefix needs the finished bytes of what
    // it encloses.
    const std::string proto = FieldVarint(1, 0) + Field(2, FieldVarint(2, 0) + Field(3, note));
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY); // gzip
    // Large enough for the whole result, so that the single deflate call with Z_FINISH can
    // complete.
    std::string out(deflateBound(&stream, proto.size()) + 32, '\0');
    // The cast is there for zlib's pointer type; deflate reads this buffer and doesn't write to
    // it.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(proto.data()));
    stream.avail_in = static_cast<uInt>(proto.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts the spare room off, leaving just the bytes produced.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Builds { ec: { "0": [ { t: body, d: time }, ... ] }, ep: [ 0 ] }, with the versions in the order
// given as the history of part 0. Times are stored as passed in, without a change of epoch, so the
// caller must use the one the reader expects. With no versions the list under "0" is empty, yet ep
// still names part 0.
std::string EditHistory(const std::vector<std::pair<std::string, double>> &versions)
{
    plist_t part = plist_new_array();
    for (const auto &version : versions) {
        plist_t entry = plist_new_dict();
        const std::string body = AttributedBody(version.first);
        // libplist copies the bytes, so body may go at the end of each round.
        plist_dict_set_item(entry, "t", plist_new_data(body.data(), body.size()));
        plist_dict_set_item(entry, "d", plist_new_real(version.second));
        // The array takes ownership of the entry, as the containers below do of theirs, so no node
        // is freed singly.
        plist_array_append_item(part, entry);
    }
    plist_t edits = plist_new_dict();
    plist_dict_set_item(edits, "0", part);
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "ec", edits);
    plist_t edited = plist_new_array();
    plist_array_append_item(edited, plist_new_uint(0));
    plist_dict_set_item(root, "ep", edited);
    return BinaryPlistBytes(root);
}

std::string AttributedBody(const std::string &text)
{
    // Header, system version 1000, the class chain of the attributed string,
    // then the string object: its classes, the type "+" and the length.
    std::string body("\x04\x0bstreamtyped\x81\xe8\x03\x84\x01\x40\x84\x84\x84", 16);
    // The byte before a class name is its length: 19 in hexadecimal is 25. A renamed class needs a
    // new one.
    body += "\x19NSMutableAttributedString";
    // Pieces holding zero bytes are given with their size, since a plain literal would stop at the
    // first zero. A changed piece needs its count changed too.
    body += std::string("\x00\x84\x84\x12", 4) + "NSAttributedString" + std::string("\x00\x84\x84\x08", 4) +
            "NSObject" + std::string("\x00\x85\x92\x84\x84\x84\x0f", 7) + "NSMutableString" +
            std::string("\x01\x84\x84\x08", 4) + "NSString" + std::string("\x01\x95\x84\x01\x2b", 5);
    const std::size_t length = text.size();
    // Lengths count bytes, not characters, and from 128 on take a marker and a little-endian
    // number: 5 is 05, 200 is 81 C8 00, and 70000 is 82 70 11 01 00.
    if (length < 0x80) {
        body += static_cast<char>(length);
    } else if (length <= 0xFFFF) {
        body += '\x81';
        body += static_cast<char>(length & 0xFF);
        body += static_cast<char>(length >> 8);
    } else {
        body += '\x82';
        for (int i = 0; i < 4; ++i)
            body += static_cast<char>((length >> (8 * i)) & 0xFF);
    }
    body += text;
    // The attribute runs that follow the string.
    body += std::string("\x86\x84\x02iI\x01", 6) + static_cast<char>(length < 0x80 ? length : 1) +
            std::string("\x92\x84\x84\x84\x0cNSDictionary\x00\x86\x86", 20);
    return body;
}

std::string SqlBlob(const std::string &bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string literal = "X'";
    // Unsigned, so that bytes from 80 up don't become negative indexes into hex. The bytes 00 FF
    // give X'00FF', and an empty string gives X''.
    for (unsigned char c : bytes) {
        literal += hex[c >> 4];
        literal += hex[c & 0x0F];
    }
    return literal + "'";
}

// Doubles each quote, so it's becomes 'it''s'. Text holding a zero byte doesn't fit here, because
// MakeDatabase passes the script on as a C string that would end there; SqlBlob can carry such
// bytes.
std::string Sql(const std::string &text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

} // namespace test

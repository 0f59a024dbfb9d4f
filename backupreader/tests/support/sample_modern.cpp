/*
 * Builds one whole device backup on disk, with invented contents that agree with one another. A
 * group of functions returns SQL text: a table schema followed by rows whose dates count from one
 * shared base time. DatabaseBytes or DatabaseWithWal turns that text into database files, and a
 * BackupBuilder receives them under a domain and a path. Where a row names a picture or a
 * recording, a file is added under the matching path, apart from a few left out so that a row
 * without its file can be tested. The catalogue is written last, after the final file has been
 * added.
 */
#include "support/sample_modern.h"
#include "support/sample_voicemail.h"
#include "support/sample_whatsapp.h"

#include <vector>

#include "support/backup_builder.h"
#include "support/device_schemas.h"
#include "support/manifest_db_writer.h"
#include "support/media_writer.h"
#include "support/sample_backup.h"

namespace test {
namespace {

// Cocoa seconds of 2025-11-01 00:00:00 UTC.
const long long kMacBase = 783648000;
// Message dates count nanoseconds, while the other tables here take seconds. 783648000 times this
// is about 7.8e17, which fits a long long but not an int.
const long long kNanoseconds = 1000000000LL;

// Gives the digits alone, so callers can glue text to either end: N(312) + ".4" becomes 312.4, and
// "1" + N(20) becomes the key 120.
std::string N(long long value)
{
    return std::to_string(value);
}

// Relies on secure_delete being off before the delete at the end: SQLite then leaves the bytes of
// a removed row in place instead of overwriting them with zeros.
std::string CallsSql()
{
    // The last call is deleted, and stays in the file's free space.
    std::string sql = std::string("PRAGMA secure_delete=OFF;") + kCallRecordSchema;
    struct Call {
        int originated, answered, type;
        // A nullptr name is written as SQL NULL. The provider and the address go to Sql without
        // such a check, so they have to be set.
        const char *provider, *address, *name;
        int duration;
    } calls[] = {
        {1, 0, 1, "com.apple.Telephony", "+46701234567", nullptr, 312},
        {0, 1, 1, "com.apple.Telephony", "+33612345678", "Chloé Martin", 95},
        {0, 0, 1, "com.apple.Telephony", "+15550199", nullptr, 0},
        {0, 1, 8, "com.apple.FaceTime", "anna@lindqvist.se", nullptr, 1260},
        {1, 0, 16, "com.apple.FaceTime", "+46701234567", nullptr, 45},
        {0, 1, 0, "net.whatsapp.WhatsApp", "+821055550107", "Grace Kim", 600},
        {0, 0, 8, "com.apple.FaceTime", "+15550118", nullptr, 0},
        {1, 0, 1, "com.apple.Telephony", "+33612345678", nullptr, 61},
    };
    // Keys follow the order of the array, from 1 to 8. Moving an entry changes which call gets the
    // BLOB address (key 3) and which one is deleted (the last).
    int pk = 1;
    for (const Call &call : calls) {
        // iOS 10 and 11 stored the address as a BLOB; one row keeps that form.
        const std::string address = pk == 3 ? "CAST(" + Sql(call.address) + " AS BLOB)" : Sql(call.address);
        // The glued ".4" and ".25" give the table fractional seconds, as a reader has to expect.
        // Row 1 lasts 312.4 seconds and starts 20 days and 5400 seconds after the base, at
        // 2025-11-21 01:30:00.25 UTC.
        sql += "INSERT INTO ZCALLRECORD (Z_PK,Z_ENT,Z_OPT,ZORIGINATED,ZANSWERED,ZCALLTYPE,ZSERVICE_PROVIDER,"
               "ZADDRESS,ZNAME,ZDURATION,ZDATE,ZISO_COUNTRY_CODE) VALUES (" +
               N(pk) + ",2,1," + N(call.originated) + "," + N(call.answered) + "," + N(call.type) + "," +
               Sql(call.provider) + "," + address + "," + (call.name ? Sql(call.name) : "NULL") + "," +
               N(call.duration) + ".4," + N(kMacBase + 86400LL * 20 + 5400 * pk) + ".25,'se');";
        ++pk;
    }
    // The loop leaves pk one past the last row: after eight calls it is 9, so row 8, the 61-second
    // call, is deleted.
    return sql + "DELETE FROM ZCALLRECORD WHERE Z_PK = " + N(pk - 1) + ";";
}

// One person kept by two account stores, and a postal address in parts.
std::string ContactsSql(const std::string &addressBookSql)
{
    // The caller's script comes first because it has to create the tables, and it must leave the
    // ids 101, 102 and 1001 to 1003 free. Labels may exist already, hence OR IGNORE and the lookup
    // by value rather than by number. The address parts name their keys as 1 to 5, which holds
    // only while ABMultiValueEntryKey is empty before this insert. Both persons carry PersonLink 7
    // and the same number, and 102 has the preferred name. Value 1003 is empty itself, since its
    // text lies in the five parts.
    return addressBookSql +
           "INSERT INTO ABPerson (ROWID,First,Last,CreationDate,PersonLink,IsPreferredName) VALUES "
           "(101,'Erik','Holm'," + N(kMacBase - 86400) + ",7,0),(102,'Erik','Holm'," + N(kMacBase) + ",7,1);"
           "INSERT OR IGNORE INTO ABMultiValueLabel (value) VALUES ('_$!<Mobile>!$_'),('_$!<Home>!$_');"
           "INSERT INTO ABMultiValue (UID,record_id,property,label,value) VALUES "
           "(1001,101,3,(SELECT rowid FROM ABMultiValueLabel WHERE value='_$!<Mobile>!$_'),'+46 70 999 00 11'),"
           "(1002,102,3,(SELECT rowid FROM ABMultiValueLabel WHERE value='_$!<Mobile>!$_'),'+46 70 999 00 11'),"
           "(1003,102,5,(SELECT rowid FROM ABMultiValueLabel WHERE value='_$!<Home>!$_'),'');"
           "INSERT INTO ABMultiValueEntryKey (value) VALUES ('Street'),('City'),('ZIP'),('Country'),('CountryCode');"
           "INSERT INTO ABMultiValueEntry (parent_id,key,value) VALUES "
           "(1003,1,'Sveavägen 12'),(1003,2,'Stockholm'),(1003,3,'111 57'),(1003,4,'Sweden'),(1003,5,'se');";
}

// Message ids come in three ranges that must not meet: 1 to 9 from lines, 10 to 22 from extras,
// and 23 for the deleted message. A guid is 'msg-' plus the id, and reactions, the reply and the
// joins point at messages by these numbers, so inserting a line in the middle shifts their
// targets.
std::string MessagesSql()
{
    // Chat 2 is the group, joined to handles 1 and 2; chats 1 and 3 have one handle. The rows
    // below refer to these ids directly.
    std::string sql = kSmsSchemaModern;
    sql += "INSERT INTO handle (ROWID,id,country,service,uncanonicalized_id) VALUES "
           "(1,'+46701234567','se','iMessage','+46 70 123 45 67'),(2,'+33612345678','fr','iMessage',NULL),"
           "(3,'+15550118','us','SMS','5550118');"
           "INSERT INTO chat (ROWID,guid,style,chat_identifier,service_name,display_name) VALUES "
           "(1,'iMessage;-;+46701234567',45,'+46701234567','iMessage',NULL),"
           "(2,'iMessage;+;chat77',43,'chat77','iMessage','Paris trip'),"
           "(3,'SMS;-;+15550118',45,'+15550118','SMS',NULL);"
           "INSERT INTO chat_handle_join VALUES (1,1),(2,1),(2,2),(3,3);";
    struct Line {
        // In the group, an own message has handle 0. In the two direct chats an own message keeps
        // the other person's handle, so mine is what tells the direction there.
        int chat, handle, mine;
        std::string text;       // in text, or in attributedBody when body is set
        // Exactly one of the two columns is filled and the other is NULL, so a reader that looks
        // at text alone finds nothing in these rows. The "Plan:" message is 6 + 280 + 24 = 310
        // bytes long, more than a single length byte can count.
        bool body;
        // 0 for an ordinary message. Another value makes the row point at the message with the id
        // just below its own: row 3 refers to 'p:0/msg-2'.
        int tapback;
    } lines[] = {
        {1, 1, 0, "Are you home this weekend?", false, 0},
        {1, 1, 1, "Yes! Come by on Saturday", false, 0},
        {1, 1, 0, "", false, 2000}, // a heart on the message before
        {2, 0, 1, "Who books the hotel?", false, 0},
        {2, 2, 0, "Moi 🙋‍♀️ — je m'en occupe", true, 0},
        {2, 1, 0, std::string("Plan: ") + std::string(280, '.') + " see you at Gare du Nord", true, 0},
        {2, 0, 1, "𝔐𝔢𝔯𝔠𝔦 ✨", true, 0},
        {3, 3, 0, "Call me when you land ❤️", false, 0},
        {3, 3, 1, "Landed! Taxi now", false, 0},
    };
    int id = 1;
    for (const Line &line : lines) {
        // Messages lie 97 seconds apart in id order, starting 30 days after the base: message 1 is
        // sent at 2025-12-01 00:01:37 UTC. The sum is made in seconds and scaled once at the end.
        const long long date = (kMacBase + 86400LL * 30 + 97 * id) * kNanoseconds;
        // The same date goes into message and into chat_message_join.message_date, so sorting by
        // either gives one order.
        sql += "INSERT INTO message (ROWID,guid,text,attributedBody,handle_id,service,date,is_from_me,is_read,"
               "associated_message_type,associated_message_guid) VALUES (" +
               N(id) + ",'msg-" + N(id) + "'," + (line.body ? "NULL" : Sql(line.text)) + "," +
               (line.body ? SqlBlob(AttributedBody(line.text)) : "NULL") + "," + N(line.handle) + "," +
               (line.chat == 3 ? "'SMS'" : "'iMessage'") + "," + N(date) + "," + N(line.mine) + ",1," +
               N(line.tapback) + "," + (line.tapback ? "'p:0/msg-" + N(id - 1) + "'" : "NULL") + ");"
               "INSERT INTO chat_message_join (chat_id,message_id,message_date) VALUES (" +
               N(line.chat) + "," + N(id) + "," + N(date) + ");";
        ++id;
    }
    // In the group, what people do besides writing: reactions (one taken
    // back), a reply, an edit, an unsent message, events, a voice message, a
    // link and an effect.
    struct Extra {
        // Ids are given by hand because later entries and the attachment join refer to them.
        // Handle 0 marks the owner, and is_from_me is derived from it.
        int id, handle;
        // Both strings go into the statement as they stand, so they need the same number of items,
        // and text values must bring their own quotes.
        std::string columns, values; // besides text, handle, date, is_from_me
        // An empty text is stored as NULL, as in the unsent message and the two events. In the
        // edited message it repeats the last version in the history, whose time, 60 seconds after
        // sending, is also date_edited. Row 12 takes back row 11: same handle, same target, type
        // 3001 against 2001.
        std::string text;
    } extras[] = {
        {10, 1, "associated_message_type,associated_message_guid", "2000,'p:0/msg-4'", "Loved a message"},
        {11, 2, "associated_message_type,associated_message_guid", "2001,'p:0/msg-4'", "Liked a message"},
        {12, 2, "associated_message_type,associated_message_guid", "3001,'p:0/msg-4'", "Removed a like"},
        {13, 0, "associated_message_type,associated_message_guid,associated_message_emoji", "2006,'p:0/msg-5','🎉'",
         "Reacted 🎉"},
        {14, 2, "associated_message_type,associated_message_guid", "1000,'msg-7'", "￼"},
        {15, 1, "thread_originator_guid,thread_originator_part", "'msg-5','0:0:26'", "Merci Chloé !"},
        {16, 0, "date_edited,message_summary_info",
         N((kMacBase + 86400LL * 30 + 97 * 16 + 60) * kNanoseconds) + "," +
             SqlBlob(EditHistory({{"Dinner at 8?", double(kMacBase + 86400LL * 30 + 97 * 16)},
                                  {"Dinner at 7:30?", double(kMacBase + 86400LL * 30 + 97 * 16 + 30)},
                                  {"Dinner at 7?", double(kMacBase + 86400LL * 30 + 97 * 16 + 60)}})),
         "Dinner at 7?"},
        {17, 2, "date_retracted", N((kMacBase + 86400LL * 30 + 97 * 17 + 40) * kNanoseconds), ""},
        {18, 1, "item_type,group_title", "2,'Paris trip'", ""},
        {19, 0, "item_type,group_action_type,other_handle", "1,0,3", ""},
        {20, 2, "is_audio_message", "1", "￼"},
        {21, 1, "balloon_bundle_id", "'com.apple.messages.URLBalloonProvider'", "https://www.louvre.fr/"},
        {22, 0, "expressive_send_style_id", "'com.apple.MobileSMS.expressivesend.impact'", "Bon voyage !"},
    };
    for (const Extra &extra : extras) {
        // This is the formula used for lines, so ids 10 to 22 continue the same timeline after
        // message 9.
        const long long date = (kMacBase + 86400LL * 30 + 97 * extra.id) * kNanoseconds;
        sql += "INSERT INTO message (ROWID,guid,text,handle_id,service,date,is_from_me,is_read," + extra.columns +
               ") VALUES (" + N(extra.id) + ",'msg-" + N(extra.id) + "'," +
               (extra.text.empty() ? "NULL" : Sql(extra.text)) + "," + N(extra.handle) + ",'iMessage'," + N(date) +
               "," + (extra.handle == 0 ? "1" : "0") + ",1," + extra.values +
               ");"
               "INSERT INTO chat_message_join (chat_id,message_id,message_date) VALUES (2," + N(extra.id) + "," +
               N(date) + ");";
    }
    // A message to Anna the owner deleted, kept in Recently Deleted.
    const long long deleted = (kMacBase + 86400LL * 30 + 97 * 23) * kNanoseconds;
    // Message 23 gets no row in chat_message_join. Its chat is recorded in
    // chat_recoverable_message_join alone, with a deletion time 120 seconds after sending, so a
    // query through the usual join misses it.
    sql += "INSERT INTO message (ROWID,guid,text,handle_id,service,date,is_from_me,is_read) VALUES (23,'msg-23',"
           "'Sorry, wrong chat',1,'iMessage'," + N(deleted) + ",1,1);"
           "INSERT INTO chat_recoverable_message_join (chat_id,message_id,delete_date) VALUES (1,23," +
           N(deleted + 120 * kNanoseconds) + ");";
    // A picture sent with "Yes! Come by on Saturday", and a ticket the backup lacks.
    sql += "INSERT INTO attachment (ROWID,guid,original_guid,filename,mime_type,transfer_name,total_bytes) VALUES "
           "(1,'at-1','at-1','~/Library/SMS/Attachments/4f/15/AT-1/IMG_0421.JPG','image/jpeg','IMG_0421.JPG',0),"
           "(2,'at-2','at-2','~/Library/SMS/Attachments/7a/02/AT-2/Tickets.pdf','application/pdf','Tickets.pdf',"
           "48213),"
           "(3,'at-3','at-3','~/Library/SMS/Attachments/aa/03/AT-3/Audio Message.caf','audio/x-caf',"
           "'Audio Message.caf',0);"
           "INSERT INTO message_attachment_join VALUES (2,1),(2,2),(20,3);";
    // Message 2 ends up with two attachments, the picture and the ticket, and message 20 with the
    // audio file. WriteModernSample adds files for attachments 1 and 3.
    return sql;
}

// Messages that reached the phone after its last checkpoint: only in sms.db-wal.
std::string RecentMessagesSql()
{
    // Ten days after the messages in the main file. The ids start at 1001 to stay clear of those
    // from MessagesSql, whose chat 1 and handle 1 these rows depend on.
    const long long date = (kMacBase + 86400LL * 40) * kNanoseconds;
    return "INSERT INTO message (ROWID,guid,text,handle_id,service,date,is_from_me,is_read) VALUES "
           "(1001,'msg-1001','Just landed in Paris!',1,'iMessage'," + N(date) + ",1,1),"
           "(1002,'msg-1002','Welcome back! Dinner on Friday?',1,'iMessage'," + N(date + 300 * kNanoseconds) +
           ",0,0);"
           "INSERT INTO chat_message_join (chat_id,message_id) VALUES (1,1001),(1,1002);"
           // Written and deleted after the last checkpoint: an older frame keeps it.
           "PRAGMA secure_delete=OFF;"
           "INSERT INTO message (ROWID,guid,text,handle_id,service,date,is_from_me,is_read) VALUES "
           "(1003,'msg-1003','Can you bring the tickets?',1,'iMessage'," + N(date + 600 * kNanoseconds) + ",0,1);"
           "INSERT INTO chat_message_join VALUES (1,1003," + N(date + 600 * kNanoseconds) + ");"
           "DELETE FROM chat_message_join WHERE message_id = 1003;DELETE FROM message WHERE ROWID = 1003;";
}

// Notes get the keys 20 to 23, clear of the folder rows 3 and 4 added at the end, which live in
// the same table with another Z_ENT.
std::string NoteStoreSql()
{
    std::string sql = kNoteStoreSchema;
    struct Note {
        // The text is nullptr for the locked note, so the locked flag has to be set with it: it
        // keeps NoteStoreBody from being called. The other texts begin with their title as the
        // first line.
        const char *title, *text;
        int locked, folder; // folder 4 is Recently Deleted
    } notes[] = {
        {"Packing list", "Packing list\nPassport\nCharger\nRain jacket ☔", 0, 3},
        {"Bank codes", nullptr, 1, 3},
        {"Ideas", "Ideas\n- kayak weekend on Gotland\n- learn to bake sourdough 🍞", 0, 3},
        {"Old shopping list", "Old shopping list\nMilk\nEggs", 0, 4},
    };
    int pk = 20;
    for (const Note &note : notes) {
        // The note and its body point at each other: note 20 has ZNOTEDATA 120, and body 120 has
        // ZNOTE 20. Note 20 is created 20 hours after the base, at 20:00:00.5 UTC, and modified
        // ten minutes later, less the half second.
        sql += "INSERT INTO ZICCLOUDSYNCINGOBJECT (Z_PK,Z_ENT,ZTITLE1,ZISPASSWORDPROTECTED,ZCREATIONDATE3,"
               "ZMODIFICATIONDATE1,ZNOTEDATA,ZFOLDER) VALUES (" +
               N(pk) + ",11," + Sql(note.title) + "," + N(note.locked) + "," + N(kMacBase + 3600LL * pk) + ".5," +
               N(kMacBase + 3600LL * pk + 600) + ",1" + N(pk) + "," + N(note.folder) + ");"
               "INSERT INTO ZICNOTEDATA (Z_PK,ZNOTE,ZDATA) VALUES (1" + N(pk) + "," + N(pk) + "," +
               // A locked note's data is an encrypted archive, not gzip.
               (note.locked ? std::string("X'62706C697374303001'") : SqlBlob(NoteStoreBody(note.text))) + ");";
        ++pk;
    }
    return sql + "INSERT INTO ZICCLOUDSYNCINGOBJECT (Z_PK,Z_ENT,ZTITLE2,ZFOLDERTYPE) VALUES (3,14,'Notes',0),"
                 "(4,14,'Recently Deleted',1);";
}

// Takes pairs of address and title, plus an offset in seconds from the base that sets the period
// of the visits. Page ids restart at 1 in each database, so they are unique within one file but
// not across profiles.
std::string SafariHistorySql(const std::vector<std::pair<const char *, const char *>> &pages, int offset)
{
    std::string sql = kSafariHistorySchema;
    int id = 1;
    for (const auto &page : pages) {
        sql += "INSERT INTO history_items (id,url,visit_count,daily_visit_counts,"
               "should_recompute_derived_visit_counts,visit_count_score) VALUES (" +
               N(id) + "," + Sql(page.first) + "," + N(id % 3 + 1) + ",X'',0,0);";
        // Runs id % 3 + 1 times, which keeps the visit rows equal to the visit_count written
        // above: pages 1, 2 and 3 get 2, 3 and 1 visits, a minute apart.
        for (int visit = 0; visit <= id % 3; ++visit)
            sql += "INSERT INTO history_visits (history_item,visit_time,title) VALUES (" + N(id) + "," +
                   N(kMacBase + offset + 7200LL * id + 60 * visit) + ".5," + Sql(page.second) + ");";
        ++id;
    }
    return sql;
}

std::string ReminderStoreSql()
{
    // The first reminder has a time of day and a zone: 14 days and 9 hours after the base is
    // 2025-11-15 09:00 UTC. The other two are all-day, dated at midnight UTC with no zone, and the
    // second of them in the list's order, number 3, is still open while number 2 is completed.
    return std::string(kReminderStoreSchema) +
           "INSERT INTO ZREMCDBASELIST (Z_PK,ZNAME) VALUES (1,'Reminders');"
           "INSERT INTO ZREMCDREMINDER (Z_PK,ZTITLE,ZNOTES,ZDUEDATE,ZCOMPLETED,ZLIST,ZALLDAY,ZTIMEZONE) VALUES "
           "(1,'Renew passport','Before the Paris trip'," + N(kMacBase + 86400LL * 14 + 9 * 3600) +
           ",0,1,0,'Europe/Stockholm'),"
           "(2,'Book train tickets',NULL," + N(kMacBase + 86400LL * 3) + ",1,1,1,NULL),"
           "(3,'Water the plants',NULL," + N(kMacBase + 86400LL * 5) + ",0,1,1,NULL);";
}

// Writes the rows and the recordings in one loop, so that ZPATH and the stored file name come from
// the same string. The database is added after the loop, when its SQL is complete.
void AddVoiceMemos(BackupBuilder &phone)
{
    const char *group = "AppDomainGroup-group.com.apple.VoiceMemos.shared";
    std::string sql = kCloudRecordingsSchema;
    const struct {
        const char *file, *title;
    } memos[] = {{"20251105 091500.wav", "Standup notes"}, {"20251112 183000.wav", nullptr},
                 {"20251120 070000.wav", "Bird song"}};
    int pk = 1;
    for (const auto &memo : memos) {
        // One value serves both the ZDURATION column and the sound itself, so the two agree: 4, 5
        // and 6 seconds for the three memos.
        const double seconds = 3.0 + pk;
        sql += "INSERT INTO ZCLOUDRECORDING (Z_PK,ZDATE,ZDURATION,ZPATH,ZCUSTOMLABELFORSORTING) VALUES (" + N(pk) +
               "," + N(kMacBase + 86400LL * 4 * pk) + ".5," + std::to_string(seconds) + "," + Sql(memo.file) + "," +
               (memo.title ? Sql(memo.title) : "NULL") + ");";
        phone.AddFile(group, std::string("Recordings/") + memo.file, ToneWav(seconds, pk + 10));
        ++pk;
    }
    phone.AddFile(group, "Recordings/CloudRecordings.db", DatabaseBytes(sql));
}

// HEIC encoding is slow: each picture is made once per process.
const std::string &Heic(int seed)
{
    // Grows in order up to the picture asked for: a first call with 2 makes pictures 0, 1 and 2.
    // The seed must not be negative. A later call may grow the vector and move its strings, so a
    // caller should copy the result rather than keep the reference, as AddPhotos does.
    static std::vector<std::string> made;
    while (static_cast<int>(made.size()) <= seed)
        made.push_back(LandscapeHeic(800, 600, static_cast<int>(made.size()) + 20));
    return made[static_cast<std::size_t>(seed)];
}

void AddPhotos(BackupBuilder &phone)
{
    std::string sql = kAssetSchema;
    struct Asset {
        const char *directory, *file;
        int kind, trashed;
        // False leaves a row in the library with no file behind it, as for IMG_0006.HEIC. The
        // trashed picture does keep its file.
        bool stored;
    } assets[] = {
        {"DCIM/100APPLE", "IMG_0001.HEIC", 0, 0, true}, {"DCIM/100APPLE", "IMG_0002.HEIC", 0, 0, true},
        {"DCIM/100APPLE", "IMG_0003.JPG", 0, 0, true},  {"DCIM/100APPLE", "IMG_0004.MOV", 1, 0, true},
        {"DCIM/100APPLE", "IMG_0005.HEIC", 0, 1, true}, {"DCIM/100APPLE", "IMG_0006.HEIC", 0, 0, false},
        {"DCIM/100APPLE", "IMG_0007.HEIC", 0, 0, true}, {"CPLAssets/group12", "5F1C2A.JPG", 0, 0, true},
    };
    int pk = 1;
    for (const Asset &asset : assets) {
        // The trash date is filled for a trashed asset and NULL for the others, so the state and
        // the date agree.
        sql += "INSERT INTO ZASSET (Z_PK,Z_ENT,Z_OPT,ZKIND,ZWIDTH,ZHEIGHT,ZDIRECTORY,ZFILENAME,ZTRASHEDSTATE,"
               "ZTRASHEDDATE,ZDATECREATED) VALUES (" +
               N(pk) + ",3,1," + N(asset.kind) + ",800,600," + Sql(asset.directory) + "," + Sql(asset.file) + "," +
               N(asset.trashed) + "," + (asset.trashed ? N(kMacBase + 86400LL * 50) : std::string("NULL")) + "," +
               N(kMacBase + 86400LL * pk) + ");";
        const std::string name = asset.file;
        // The name's ending picks the format, with JPEG for what is neither HEIC nor MOV. Since pk
        // % 3 picks the HEIC picture, some are identical: assets 1 and 7 share picture 1, and
        // assets 2 and 5 share picture 2.
        const std::string bytes = name.find(".HEIC") != std::string::npos ? Heic(pk % 3)
                                  : name.find(".MOV") != std::string::npos ? LandscapeMov(320, 240, 12, pk)
                                                                           : LandscapeJpeg(800, 600, pk);
        if (asset.stored)
            phone.AddFile("CameraRollDomain", std::string("Media/") + asset.directory + "/" + name, bytes);
        ++pk;
    }
    phone.AddFile("CameraRollDomain", "Media/PhotoData/Photos.sqlite", DatabaseBytes(sql, true));
}

} // namespace

void WriteModernSample(const std::string &root, const std::string &addressBookSql, const std::string &calendarSql,
                       const std::string &bookmarksSql)
{
    BackupBuilder phone(root, kSampleModernFolder, Layout::ManifestDb);
    // 1764547200 is 2025-12-01 00:00:00 UTC in Unix seconds, unlike the databases here that count
    // from 2001.
    phone.WriteInfoPlist(DeviceFacts{std::string("Erik’s iPhone 15"), 1764547200, std::string("G7KQ2LMNPX4R")});
    phone.WriteRaw("Manifest.plist", ManifestPlistBytes({false, std::string("17.4"), true}));
    phone.WriteRaw("Status.plist", StatusPlistBytes("finished"));
    phone.AddFile("HomeDomain", "Library/CallHistoryDB/CallHistory.storedata", DatabaseBytes(CallsSql(), true));
    phone.AddFile("HomeDomain", "Library/AddressBook/AddressBook.sqlitedb",
                  DatabaseBytes(ContactsSql(addressBookSql), true));
    // The two files belong together: SQLite finds the log by the database's name plus "-wal", so
    // both are stored under the same stem. Reading sms.db without it loses the messages from
    // RecentMessagesSql.
    auto [sms, smsWal] = DatabaseWithWal(MessagesSql(), RecentMessagesSql());
    phone.AddFile("HomeDomain", "Library/SMS/sms.db", sms);
    phone.AddFile("HomeDomain", "Library/SMS/sms.db-wal", smsWal);
    // This path is attachment 1's filename without the leading "~/". The two have to stay the same
    // for the picture to be found.
    phone.AddFile("MediaDomain", "Library/SMS/Attachments/4f/15/AT-1/IMG_0421.JPG", LandscapeJpeg(1200, 900, 9));
    phone.AddFile("MediaDomain", "Library/SMS/Attachments/aa/03/AT-3/Audio Message.caf", ToneWav(4.2, 31));
    CatalogueRecord folder;
    folder.path = "Library/SMS";
    // Octal: 040000 marks a directory and 0755 gives its permissions. It lets the catalogue hold
    // an entry that is not a file.
    folder.mode = 040755;
    phone.AddRecord(folder);
    phone.AddFile("AppDomainGroup-group.com.apple.notes", "NoteStore.sqlite", DatabaseBytes(NoteStoreSql(), true));
    phone.AddFile("HomeDomain", "Library/Safari/History.db",
                  DatabaseBytes(SafariHistorySql({{"https://www.sj.se/", "SJ – Tåg"},
                                                  {"https://www.louvre.fr/", "Musée du Louvre"},
                                                  {"https://www.smhi.se/vader", "Väder - SMHI"}},
                                                 86400 * 25),
                                true));
    // A second history in a profile folder, with one page visited twice, a day after the first
    // page of the main history. A reader that opens just the main database does not see it.
    phone.AddFile("HomeDomain", "Library/Safari/Profiles/4C7B0E1A/History.db",
                  DatabaseBytes(SafariHistorySql({{"https://intranet.example.com/", "Intranet"}}, 86400 * 26), true));
    phone.AddFile("HomeDomain", "Library/Safari/Bookmarks.db", DatabaseBytes(bookmarksSql, true));
    phone.AddFile("HomeDomain", "Library/Calendar/Calendar.sqlitedb", DatabaseBytes(calendarSql, true));
    phone.AddFile("AppDomainGroup-group.com.apple.reminders", "Container_v1/Stores/Data-4E8A.sqlite",
                  DatabaseBytes(ReminderStoreSql(), true));
    AddVoiceMemos(phone);
    AddPhotos(phone);
    AddWhatsApp(phone);
    AddVoicemail(phone);
    // Comes after the last AddFile and AddRecord, including those made inside the four helpers
    // above.
    phone.WriteCatalogue();
}

} // namespace test

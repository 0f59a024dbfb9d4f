#include "bench/phone_carve.h"

#include <cstdio>
#include <map>
#include <random>
#include <rapidjson/document.h>
#include <set>
#include <sqlite3.h>
#include <vector>

#include "bench/sqlite_rows.h"
#include "bench/verdict.h"
#include "ib/backup_list.h"
#include "support/backup_builder.h"
#include "support/device_schemas.h"
#include "support/plist_json.h"

namespace bench {
namespace {

const int kDatabases = 16;

// The message table of iOS 17 as the phone creates it, its indexes, and the
// triggers by which deleting a chat deletes the messages only it held.
const char kMessage17[] =
    "CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, text TEXT, "
    "replace INTEGER DEFAULT 0, service_center TEXT, handle_id INTEGER DEFAULT 0, subject TEXT, country TEXT, "
    "attributedBody BLOB, version INTEGER DEFAULT 0, type INTEGER DEFAULT 0, service TEXT, account TEXT, "
    "account_guid TEXT, error INTEGER DEFAULT 0, date INTEGER, date_read INTEGER, date_delivered INTEGER, "
    "is_delivered INTEGER DEFAULT 0, is_finished INTEGER DEFAULT 0, is_emote INTEGER DEFAULT 0, "
    "is_from_me INTEGER DEFAULT 0, is_empty INTEGER DEFAULT 0, is_delayed INTEGER DEFAULT 0, "
    "is_auto_reply INTEGER DEFAULT 0, is_prepared INTEGER DEFAULT 0, is_read INTEGER DEFAULT 0, "
    "is_system_message INTEGER DEFAULT 0, is_sent INTEGER DEFAULT 0, has_dd_results INTEGER DEFAULT 0, "
    "is_service_message INTEGER DEFAULT 0, is_forward INTEGER DEFAULT 0, was_downgraded INTEGER DEFAULT 0, "
    "is_archive INTEGER DEFAULT 0, cache_has_attachments INTEGER DEFAULT 0, cache_roomnames TEXT, "
    "was_data_detected INTEGER DEFAULT 0, was_deduplicated INTEGER DEFAULT 0, is_audio_message INTEGER DEFAULT 0, "
    "is_played INTEGER DEFAULT 0, date_played INTEGER, item_type INTEGER DEFAULT 0, other_handle INTEGER DEFAULT 0, "
    "group_title TEXT, group_action_type INTEGER DEFAULT 0, share_status INTEGER DEFAULT 0, "
    "share_direction INTEGER DEFAULT 0, is_expirable INTEGER DEFAULT 0, expire_state INTEGER DEFAULT 0, "
    "message_action_type INTEGER DEFAULT 0, message_source INTEGER DEFAULT 0, associated_message_guid TEXT, "
    "associated_message_type INTEGER DEFAULT 0, balloon_bundle_id TEXT, payload_data BLOB, "
    "expressive_send_style_id TEXT, associated_message_range_location INTEGER DEFAULT 0, "
    "associated_message_range_length INTEGER DEFAULT 0, time_expressive_send_played INTEGER, "
    "message_summary_info BLOB, ck_sync_state INTEGER DEFAULT 0, ck_record_id TEXT, ck_record_change_tag TEXT, "
    "destination_caller_id TEXT, is_corrupt INTEGER DEFAULT 0, reply_to_guid TEXT, sort_id INTEGER, "
    "is_spam INTEGER DEFAULT 0, has_unseen_mention INTEGER DEFAULT 0, thread_originator_guid TEXT, "
    "thread_originator_part TEXT, syndication_ranges TEXT, synced_syndication_ranges TEXT, "
    "was_delivered_quietly INTEGER DEFAULT 0, did_notify_recipient INTEGER DEFAULT 0, date_retracted INTEGER, "
    "date_edited INTEGER, was_detonated INTEGER DEFAULT 0, part_count INTEGER, is_stewie INTEGER DEFAULT 0, "
    "is_kt_verified INTEGER DEFAULT 0, is_sos INTEGER DEFAULT 0, is_critical INTEGER DEFAULT 0, "
    "bia_reference_id TEXT, fallback_hash TEXT, associated_message_emoji TEXT, is_pending_satellite_send "
    "INTEGER DEFAULT 0, needs_relay INTEGER DEFAULT 0, schedule_type INTEGER DEFAULT 0, "
    "schedule_state INTEGER DEFAULT 0, sent_or_received_off_grid INTEGER DEFAULT 0);"
    "CREATE INDEX message_idx_handle ON message(handle_id, date);"
    "CREATE INDEX message_idx_date ON message(date);"
    "CREATE INDEX message_idx_thread_originator_guid ON message(thread_originator_guid);";

const char kMessageTriggers[] =
    "CREATE INDEX chat_message_join_idx_message_date_id_chat_id ON chat_message_join(chat_id, message_date, message_id);"
    "CREATE TRIGGER after_delete_on_message AFTER DELETE ON message BEGIN "
    "DELETE FROM chat_message_join WHERE message_id = OLD.ROWID; "
    "DELETE FROM message_attachment_join WHERE message_id = OLD.ROWID; END;"
    "CREATE TRIGGER after_delete_on_chat AFTER DELETE ON chat BEGIN "
    "DELETE FROM chat_message_join WHERE chat_id = OLD.ROWID; DELETE FROM chat_handle_join WHERE chat_id = OLD.ROWID; END;"
    "CREATE TRIGGER after_delete_on_chat_message_join AFTER DELETE ON chat_message_join BEGIN "
    "DELETE FROM message WHERE ROWID = OLD.message_id AND OLD.message_id NOT IN "
    "(SELECT message_id FROM chat_message_join WHERE message_id = OLD.message_id LIMIT 1); END;";

const char kAddressBookTriggers[] =
    "CREATE TRIGGER delete_person_values AFTER DELETE ON ABPerson BEGIN "
    "DELETE FROM ABMultiValue WHERE record_id = OLD.ROWID; END;"
    "INSERT INTO ABMultiValueLabel VALUES ('_$!<Mobile>!$_'),('_$!<Home>!$_'),('_$!<Work>!$_');";

const char kNoteStoreTriggers[] =
    "CREATE TRIGGER delete_note_data AFTER DELETE ON ZICCLOUDSYNCINGOBJECT BEGIN "
    "DELETE FROM ZICNOTEDATA WHERE ZNOTE = OLD.Z_PK; END;"
    "INSERT INTO ZICCLOUDSYNCINGOBJECT (Z_PK,Z_ENT,ZFOLDERTYPE,ZTITLE2,ZIDENTIFIER) "
    "VALUES (1,14,0,'Notes','DefaultFolder-CloudKit');";

class Random {
public:
    explicit Random(unsigned seed) : random(seed) {}

    unsigned Below(unsigned n) { return static_cast<unsigned>(random() % n); }

    std::string Words(int count)
    {
        static const char *const words[] = {"lunch", "tomorrow", "Paris", "train", "café", "at", "seven", "👍",
                                            "meeting", "the", "photos", "🎉", "ok", "see", "you", "Åsa"};
        std::string text;
        for (int w = 0; w < count; ++w)
            text += (w > 0 ? " " : "") + std::string(words[Below(16)]);
        return text;
    }

    // A text as people write them: mostly short, now and then long enough to spill to overflow pages.
    std::string Text() { return Words(Below(20) == 0 ? 300 + static_cast<int>(Below(500)) : 1 + static_cast<int>(Below(30))); }

    std::string Uuid()
    {
        char text[40];
        std::snprintf(text, sizeof text, "%08X-%04X-%04X-%04X-%08X%04X", static_cast<unsigned>(random()),
                      Below(65536), Below(65536), Below(65536), static_cast<unsigned>(random()), Below(65536));
        return text;
    }

private:
    std::mt19937 random;
};

struct Statement {
    Statement(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &statement, nullptr); }
    ~Statement() { sqlite3_finalize(statement); }
    Statement &Text(int i, const std::string &text)
    {
        sqlite3_bind_text(statement, i, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement &Blob(int i, const std::string &bytes)
    {
        sqlite3_bind_blob(statement, i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement &Integer(int i, sqlite3_int64 value)
    {
        sqlite3_bind_int64(statement, i, value);
        return *this;
    }
    sqlite3_int64 Step()
    {
        sqlite3_step(statement);
        sqlite3_reset(statement);
        return sqlite3_last_insert_rowid(sqlite3_db_handle(statement));
    }
    sqlite3_stmt *statement = nullptr;
};

// How database n is written and what it loses.
struct Mode {
    explicit Mode(int n) : wal(n % 2 == 1), incremental((n / 2) % 2 == 1), pattern((n / 4) % 4) {}
    bool wal, incremental;
    int pattern; // 0 single rows, 1 runs, 2 whole owners, 3 single rows then new rows
};

// Rows of owners to delete by pattern 0, 1 or 3 out of rowids 1..count.
std::string Doomed(const Mode &mode, int first, int count, Random &random)
{
    std::set<int> doomed;
    if (mode.pattern != 1)
        for (int id = first; id < first + count; ++id)
            if (random.Below(10) == 0)
                doomed.insert(id);
    if (mode.pattern == 1)
        for (int k = 0; k < 4; ++k)
            for (int id = first + static_cast<int>(random.Below(static_cast<unsigned>(count))), end = id + 5 +
                                                                                              static_cast<int>(random.Below(26));
                 id < end; ++id)
                doomed.insert(id);
    std::string list;
    for (int id : doomed)
        list += (list.empty() ? "" : ",") + std::to_string(id);
    return list;
}

// The rowids of one run: an owner's rows deleted whole, many at once.
std::string Run(int first, int length)
{
    std::string list;
    for (int id = first; id < first + length; ++id)
        list += (list.empty() ? "" : ",") + std::to_string(id);
    return list;
}

// Every row of table keyed by the text of its column key.
std::map<std::string, Row> Snapshot(sqlite3 *db, const char *table, const char *key)
{
    std::map<std::string, Row> rows;
    const std::vector<Column> columns = Columns(db, table);
    std::size_t at = 0;
    while (at < columns.size() && columns[at].name != key)
        ++at;
    for (Row &row : Rows(db, std::string("select * from ") + table))
        rows[row[at].type == SQLITE_INTEGER ? std::to_string(row[at].integer) : row[at].bytes] = row;
    return rows;
}

// What one table lost: rows deleted (by key) whose record the files still hold, and the live keys.
struct Loss {
    std::map<std::string, Row> deleted;
    std::set<std::string> whole, live;
};

Loss Compare(sqlite3 *db, const char *table, const char *key, const std::map<std::string, Row> &before,
             const std::string &files)
{
    Loss loss;
    const std::map<std::string, Row> after = Snapshot(db, table, key);
    const std::vector<Column> columns = Columns(db, table);
    for (const auto &[k, row] : before)
        if (after.count(k) == 0) {
            loss.deleted[k] = row;
            if (files.find(Body(row, columns)) != std::string::npos)
                loss.whole.insert(k);
        }
    for (const auto &entry : after)
        loss.live.insert(entry.first);
    return loss;
}

struct Score {
    long present = 0, placed = 0;
};
struct Given {
    long items = 0, unmatched = 0, stale = 0;
};

// One database of a family on disk, then in a backup of its own, scanned.
class PhoneDatabase {
public:
    PhoneDatabase(const std::string &root, const std::string &name, const Mode &mode) : mode(mode), root(root), name(name)
    {
        path = root + name + ".db";
        sqlite3_open(path.c_str(), &db);
        test::AddDeviceFunctions(db);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Exec(db, std::string("PRAGMA secure_delete=OFF;PRAGMA auto_vacuum=") + (mode.incremental ? "2;" : "0;"));
    }
    ~PhoneDatabase()
    {
        if (db != nullptr)
            sqlite3_close(db);
    }

    sqlite3 *Db() { return db; }

    // After the rows are written: later changes go to a WAL that is never checkpointed.
    void Journal()
    {
        if (mode.wal)
            Exec(db, "PRAGMA journal_mode=WAL;PRAGMA wal_checkpoint(TRUNCATE);PRAGMA wal_autocheckpoint=0");
    }

    // The files as the deletion left them (the database stays open for reading its live rows).
    std::string Files()
    {
        if (mode.incremental && mode.pattern % 2 == 0)
            Exec(db, "PRAGMA incremental_vacuum");
        return test::ReadFileBytes(path) + test::ReadFileBytes(path + "-wal");
    }

    // The category scanned from a backup holding the database at its device path.
    rapidjson::Document Scan(KindSelector kind, const char *domain, const char *devicePath)
    {
        test::BackupBuilder backup(root, name, test::Layout::ManifestDb);
        backup.AddFile(domain, devicePath, test::ReadFileBytes(path));
        if (const std::string wal = test::ReadFileBytes(path + "-wal"); !wal.empty())
            backup.AddFile(domain, std::string(devicePath) + "-wal", wal);
        backup.WriteCatalogue();
        BackupEntry *list = br::ListBackupsInFolder(backup.Folder().c_str());
        list->deletedItems = BR_DELETED_ALL;
        plist_t result = br::ScanKind(list, kind);
        rapidjson::Document json;
        json.Parse(PlistToJson(result).c_str());
        plist_free(result);
        br::FreeBackupList(list);
        return json;
    }

    const Mode mode;

private:
    std::string root, name, path;
    sqlite3 *db = nullptr;
};

std::string Member(const rapidjson::Value &object, const char *key)
{
    return object.IsObject() && object.HasMember(key) && object[key].IsString() ? object[key].GetString() : std::string();
}

bool Recovered(const rapidjson::Value &item)
{
    return Member(item, "deleted") == "recovered";
}

// Messages: handles, chats (9 one-to-one, 3 groups), messages interleaved among them.
void FillMessages(sqlite3 *db, Random &random, int count, sqlite3_int64 &clock)
{
    Statement message(db, "INSERT INTO message (guid,text,handle_id,attributedBody,service,account,date,date_read,"
                          "date_delivered,is_delivered,is_finished,is_from_me,is_read,is_sent,cache_roomnames) "
                          "VALUES (?,?,?,?,'iMessage','e:owner@example.com',?,?,?,1,1,?,?,?,?)");
    Statement join(db, "INSERT INTO chat_message_join VALUES (?,?,?)");
    Exec(db, "BEGIN");
    for (int i = 0; i < count; ++i) {
        const int chat = 1 + static_cast<int>(random.Below(12));
        const bool group = chat > 9, fromMe = random.Below(3) == 0;
        const int handle = group ? (fromMe ? 0 : 1 + static_cast<int>((chat * 3 + random.Below(3)) % 12)) : chat;
        clock += 1000000000LL * (5 + random.Below(600));
        const std::string text = random.Text();
        message.Text(1, random.Uuid()).Text(2, text).Integer(3, handle).Blob(4, "streamtyped\x81\xe8\x03" + text + "\x86\x84");
        message.Integer(5, clock).Integer(6, fromMe ? 0 : clock + 5000000000LL).Integer(7, clock + 1000000000LL);
        message.Integer(8, fromMe).Integer(9, !fromMe).Integer(10, fromMe);
        if (group)
            message.Text(11, "chat" + std::to_string(100000000000LL + chat));
        else
            sqlite3_bind_null(message.statement, 11);
        join.Integer(1, chat).Integer(2, message.Step()).Integer(3, clock).Step();
    }
    Exec(db, "COMMIT");
}

void MessagesDatabase(PhoneDatabase &phone, Random &random, std::map<std::string, Score> &scores, Given &given)
{
    sqlite3 *db = phone.Db();
    const std::string schema = test::kSmsSchemaModern;
    Exec(db, kMessage17 + schema.substr(schema.find("CREATE TABLE handle")) + kMessageTriggers);
    for (int h = 1; h <= 12; ++h)
        Exec(db, "INSERT INTO handle (ROWID,id,country,service) VALUES (" + std::to_string(h) + ",'+467055500" +
                     std::to_string(10 + h) + "','se','iMessage')");
    for (int c = 1; c <= 12; ++c) {
        const bool group = c > 9;
        const std::string id = group ? "chat" + std::to_string(100000000000LL + c) : "+467055500" + std::to_string(10 + c);
        Exec(db, "INSERT INTO chat (ROWID,guid,style,chat_identifier,service_name,room_name,display_name) VALUES (" +
                     std::to_string(c) + ",'iMessage;" + (group ? "+;" : "-;") + id + "'," + (group ? "43" : "45") + ",'" +
                     id + "','iMessage'," + (group ? "'" + id + "','Group " + std::to_string(c) + "'" : "NULL,NULL") + ")");
        for (int k = 0; k < (group ? 3 : 1); ++k)
            Exec(db, "INSERT INTO chat_handle_join VALUES (" + std::to_string(c) + "," +
                         std::to_string(group ? 1 + (c * 3 + k) % 12 : c) + ")");
    }
    sqlite3_int64 clock = 700000000LL * 1000000000LL;
    const int count = 300 + static_cast<int>(random.Below(600));
    FillMessages(db, random, count, clock);
    phone.Journal();
    const auto messagesBefore = Snapshot(db, "message", "guid"), chatsBefore = Snapshot(db, "chat", "guid");
    // message guid → where it belongs: the number of its one-to-one conversation, or the group's name
    std::map<std::string, std::string> chatOf;
    for (const Row &row : Rows(db, "select m.guid,coalesce(c.display_name,c.chat_identifier) from message m join "
                                   "chat_message_join j on j.message_id = m.ROWID join chat c on c.ROWID = j.chat_id"))
        chatOf[row[0].bytes] = row[1].bytes;
    if (phone.mode.pattern == 2)
        Exec(db, "DELETE FROM chat WHERE ROWID IN (" + std::to_string(1 + random.Below(9)) + "," +
                     std::to_string(10 + random.Below(3)) + ")");
    else
        Exec(db, "DELETE FROM message WHERE ROWID IN (" + Doomed(phone.mode, 1, count, random) + ")");
    if (phone.mode.pattern == 3)
        FillMessages(db, random, count * 15 / 100, clock);
    const std::string files = phone.Files();
    const Loss messages = Compare(db, "message", "guid", messagesBefore, files), chats = Compare(db, "chat", "guid", chatsBefore, files);
    const rapidjson::Document json = phone.Scan(KIND_MESSAGES, "HomeDomain", "Library/SMS/sms.db");
    std::set<std::string> placed, conversations;
    for (const rapidjson::Value &chat : json.GetArray()) {
        conversations.insert(Member(chat, "phone"));
        conversations.insert(Member(chat, "another"));
        for (const rapidjson::Value &m : chat["message"].GetArray()) {
            if (!Recovered(m))
                continue;
            const std::string guid = Member(m, "guid");
            auto deleted = messages.deleted.find(guid);
            ++given.items;
            given.stale += messages.live.count(guid);
            if (deleted == messages.deleted.end() ||
                (deleted->second[2].bytes != Member(m, "text") && Member(m, "recovered") != "partly")) {
                given.unmatched += messages.live.count(guid) == 0;
                continue;
            }
            const std::string &place = chatOf[guid];
            if (deleted->second[2].bytes == Member(m, "text") &&
                place == Member(chat, place.compare(0, 1, "+") == 0 ? "phone" : "another"))
                placed.insert(guid);
        }
    }
    for (const std::string &guid : messages.whole) {
        ++scores["message"].present;
        scores["message"].placed += placed.count(guid);
    }
    for (const std::string &guid : chats.whole) {
        ++scores["chat"].present;
        const Row &row = chats.deleted.at(guid);
        scores["chat"].placed += conversations.count(row[8].type == SQLITE_NULL ? row[4].bytes : row[8].bytes);
    }
}

// People: 1 to 3 numbers and addresses each.
void FillPeople(sqlite3 *db, Random &random, int count, int &serial)
{
    static const char *const first[] = {"Anna", "Erik", "Åsa", "Lars", "Maria", "Jonas", "Sofia", "Per"};
    static const char *const last[] = {"Berg", "Lund", "Ström", "Nilsson", "Holm", "Ek"};
    Statement person(db, "INSERT INTO ABPerson (First,Last,CreationDate,ModificationDate,guid,Note) VALUES (?,?,?,?,?,?)");
    Statement value(db, "INSERT INTO ABMultiValue (record_id,property,identifier,label,value,guid) VALUES (?,?,?,?,?,?)");
    Exec(db, "BEGIN");
    for (int i = 0; i < count; ++i) {
        ++serial;
        person.Text(1, first[random.Below(8)]).Text(2, std::string(last[random.Below(6)]) + " " + std::to_string(serial));
        person.Integer(3, 600000000 + serial * 1000).Integer(4, 700000000 + serial).Text(5, random.Uuid());
        if (random.Below(10) == 0)
            person.Text(6, random.Text());
        else
            sqlite3_bind_null(person.statement, 6);
        const sqlite3_int64 id = person.Step();
        for (int v = 0, values = 1 + static_cast<int>(random.Below(3)); v < values; ++v) {
            const bool phone = v == 0 || random.Below(2) == 0;
            const std::string text = phone ? "+46705" + std::to_string(1000000 + serial * 10 + v)
                                           : "person" + std::to_string(serial) + "." + std::to_string(v) + "@example.com";
            value.Integer(1, id).Integer(2, phone ? 3 : 4).Integer(3, v).Integer(4, 1 + random.Below(3)).Text(5, text);
            value.Text(6, random.Uuid()).Step();
        }
    }
    Exec(db, "COMMIT");
}

std::string PersonName(const Row &row)
{
    return row[1].bytes + " " + row[2].bytes;
}

void ContactsDatabase(PhoneDatabase &phone, Random &random, std::map<std::string, Score> &scores, Given &given)
{
    sqlite3 *db = phone.Db();
    Exec(db, std::string(test::kAddressBookSchema) + kAddressBookTriggers);
    int serial = 0;
    const int count = 150 + static_cast<int>(random.Below(250));
    FillPeople(db, random, count, serial);
    phone.Journal();
    const auto peopleBefore = Snapshot(db, "ABPerson", "guid"), valuesBefore = Snapshot(db, "ABMultiValue", "guid");
    std::map<std::string, std::string> ownerOf; // value → its person's name
    for (const Row &row : Rows(db, "select v.value,p.First || ' ' || p.Last from ABMultiValue v join ABPerson p on "
                                   "p.ROWID = v.record_id"))
        ownerOf[row[0].bytes] = row[1].bytes;
    Exec(db, "DELETE FROM ABPerson WHERE ROWID IN (" +
                 (phone.mode.pattern == 2 ? Run(1 + static_cast<int>(random.Below(count / 2)), count / 3)
                                          : Doomed(phone.mode, 1, count, random)) + ")");
    if (phone.mode.pattern == 3)
        FillPeople(db, random, count * 15 / 100, serial);
    const std::string files = phone.Files();
    const Loss people = Compare(db, "ABPerson", "guid", peopleBefore, files), values = Compare(db, "ABMultiValue", "guid", valuesBefore, files);
    std::set<std::string> deletedNames, liveNames, deletedValues, liveValues;
    for (const auto &[guid, row] : people.deleted)
        deletedNames.insert(PersonName(row));
    for (const auto &[guid, row] : peopleBefore)
        if (people.deleted.count(guid) == 0)
            liveNames.insert(PersonName(row));
    for (const auto &[guid, row] : values.deleted)
        deletedValues.insert(row[5].bytes);
    for (const auto &[guid, row] : valuesBefore)
        if (values.deleted.count(guid) == 0)
            liveValues.insert(row[5].bytes);
    const rapidjson::Document json = phone.Scan(KIND_CONTACTS, "HomeDomain", "Library/AddressBook/AddressBook.sqlitedb");
    std::set<std::string> namesBack, valuesPlaced;
    for (const rapidjson::Value &contact : json.GetArray()) {
        if (!Recovered(contact))
            continue;
        const std::string name = Member(contact, "name");
        ++given.items;
        given.stale += liveNames.count(name);
        given.unmatched += !name.empty() && deletedNames.count(name) == 0 && liveNames.count(name) == 0;
        namesBack.insert(name);
        for (const rapidjson::Value &property : contact["properties"].GetArray())
            for (const auto &member : property.GetObject()) {
                const std::string value = member.value.IsString() ? member.value.GetString() : "";
                ++given.items;
                given.stale += liveValues.count(value);
                given.unmatched += deletedValues.count(value) == 0 && liveValues.count(value) == 0;
                if (name.empty() || ownerOf[value] == name)
                    valuesPlaced.insert(value);
            }
    }
    for (const std::string &guid : people.whole) {
        ++scores["ABPerson"].present;
        scores["ABPerson"].placed += namesBack.count(PersonName(people.deleted.at(guid)));
    }
    for (const std::string &guid : values.whole) {
        ++scores["ABMultiValue"].present;
        scores["ABMultiValue"].placed += valuesPlaced.count(values.deleted.at(guid)[5].bytes);
    }
}

// Notes in one folder, each with its body; the body's first line is the title.
void FillNotes(sqlite3 *db, Random &random, int count, int &serial, std::map<std::string, std::string> &texts)
{
    Statement note(db, "INSERT INTO ZICCLOUDSYNCINGOBJECT (Z_PK,Z_ENT,ZFOLDER,ZCREATIONDATE3,ZMODIFICATIONDATE1,"
                       "ZIDENTIFIER,ZTITLE1,ZSNIPPET) VALUES (?,11,1,?,?,?,?,?)");
    Statement data(db, "INSERT INTO ZICNOTEDATA (Z_PK,Z_ENT,ZNOTE,ZDATA) VALUES (?,10,?,?)");
    Exec(db, "BEGIN");
    for (int i = 0; i < count; ++i) {
        const int id = ++serial + 1;
        const std::string title = random.Words(1 + static_cast<int>(random.Below(5))) + " " + std::to_string(id);
        const std::string rest = random.Text(), text = title + "\n" + rest;
        texts[title] = text;
        note.Integer(1, id).Integer(2, 600000000 + id * 1000).Integer(3, 700000000 + id).Text(4, random.Uuid());
        note.Text(5, title).Text(6, rest.substr(0, 100)).Step();
        data.Integer(1, id).Integer(2, id).Blob(3, test::NoteStoreBody(text)).Step();
    }
    Exec(db, "COMMIT");
}

void NotesDatabase(PhoneDatabase &phone, Random &random, std::map<std::string, Score> &scores, Given &given)
{
    sqlite3 *db = phone.Db();
    Exec(db, std::string(test::kNoteStoreSchema) + kNoteStoreTriggers);
    int serial = 0;
    std::map<std::string, std::string> texts; // title → the whole text
    const int count = 100 + static_cast<int>(random.Below(200));
    FillNotes(db, random, count, serial, texts);
    phone.Journal();
    const auto notesBefore = Snapshot(db, "ZICCLOUDSYNCINGOBJECT", "ZIDENTIFIER"), dataBefore = Snapshot(db, "ZICNOTEDATA", "Z_PK");
    std::map<std::string, std::string> titleOfData; // data Z_PK → its note's title
    for (const Row &row : Rows(db, "select d.Z_PK,n.ZTITLE1 from ZICNOTEDATA d join ZICCLOUDSYNCINGOBJECT n on n.Z_PK = d.ZNOTE"))
        titleOfData[std::to_string(row[0].integer)] = row[1].bytes;
    Exec(db, "DELETE FROM ZICCLOUDSYNCINGOBJECT WHERE Z_ENT = 11 AND Z_PK IN (" +
                 (phone.mode.pattern == 2 ? Run(2 + static_cast<int>(random.Below(count / 2)), count / 3)
                                          : Doomed(phone.mode, 2, count, random)) + ")");
    if (phone.mode.pattern == 3)
        FillNotes(db, random, count * 15 / 100, serial, texts);
    const std::string files = phone.Files();
    const Loss notes = Compare(db, "ZICCLOUDSYNCINGOBJECT", "ZIDENTIFIER", notesBefore, files),
               data = Compare(db, "ZICNOTEDATA", "Z_PK", dataBefore, files);
    std::set<std::string> deletedTitles, liveTitles;
    for (const auto &[id, row] : notes.deleted)
        deletedTitles.insert(row[16].bytes);
    for (const auto &[id, row] : notesBefore)
        if (notes.deleted.count(id) == 0 && row[1].integer == 11)
            liveTitles.insert(row[16].bytes);
    const rapidjson::Document json = phone.Scan(KIND_NOTES, "AppDomainGroup-group.com.apple.notes", "NoteStore.sqlite");
    std::set<std::string> titlesBack, bodiesBack;
    for (const rapidjson::Value &note : json.GetArray()) {
        if (!Recovered(note))
            continue;
        const std::string title = Member(note, "title"), body = Member(note, "body");
        ++given.items;
        given.stale += liveTitles.count(title);
        const bool bodyRight = texts.count(title) != 0 && texts[title] == body;
        given.unmatched += liveTitles.count(title) == 0 &&
                           (deletedTitles.count(title) == 0 || (!bodyRight && Member(note, "recovered") != "partly"));
        titlesBack.insert(title);
        if (bodyRight)
            bodiesBack.insert(title);
    }
    for (const std::string &id : notes.whole) {
        ++scores["ZICCLOUDSYNCINGOBJECT"].present;
        scores["ZICCLOUDSYNCINGOBJECT"].placed += titlesBack.count(notes.deleted.at(id)[16].bytes);
    }
    for (const std::string &id : data.whole) {
        ++scores["ZICNOTEDATA"].present;
        scores["ZICNOTEDATA"].placed += bodiesBack.count(titleOfData[id]);
    }
}

struct Family {
    const char *name;
    void (*run)(PhoneDatabase &, Random &, std::map<std::string, Score> &, Given &);
    std::vector<const char *> tables;
};

} // namespace

void PhoneLikeRecovery(const std::string &root)
{
    const Family families[] = {{"sms.db", MessagesDatabase, {"message", "chat"}},
                               {"AddressBook", ContactsDatabase, {"ABPerson", "ABMultiValue"}},
                               {"NoteStore", NotesDatabase, {"ZICCLOUDSYNCINGOBJECT", "ZICNOTEDATA"}}};
    std::printf("%d databases each as a phone writes them, deleted rows against what a scan gives back\n", kDatabases);
    std::printf("  %-22s %8s %8s %9s\n", "table", "whole", "placed", "recall");
    bool met = true;
    for (const Family &family : families) {
        Random random(20270103u);
        std::map<std::string, Score> scores;
        Given given;
        for (int n = 0; n < kDatabases; ++n) {
            PhoneDatabase phone(root, std::string("phone-") + family.name + "-" + std::to_string(n), Mode(n));
            family.run(phone, random, scores, given);
        }
        for (const char *table : family.tables) {
            const Score &score = scores[table];
            const double recall = static_cast<double>(score.placed) / static_cast<double>(std::max(score.present, 1L));
            met = met && recall >= 0.97;
            std::printf("  %-22s %8ld %8ld %9.3f (goal >= 0.97: %s)\n", table, score.present, score.placed, recall,
                        Verdict(recall >= 0.97));
        }
        std::printf("  %s: %ld items and values given back, %ld match no deleted row (goal 0: %s), %ld are stale copies "
                    "of live rows (goal 0: %s)\n",
                    family.name, given.items, given.unmatched, Verdict(given.unmatched == 0), given.stale,
                    Verdict(given.stale == 0));
    }
    std::printf("  every table: %s\n", Verdict(met));
}

} // namespace bench

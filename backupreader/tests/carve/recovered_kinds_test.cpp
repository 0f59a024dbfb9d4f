// Rows deleted from the databases of calls and Safari history come back
// marked "recovered" when a scan asks for them, once each, beside the live
// rows; a default scan gives none.
#include <functional>
#include <gtest/gtest.h>

#include "support/scan_fixture.h"

namespace {

// The test calls row for i from 1 to 30, runs deletion after the last insert, then looks in the
// JSON for what key and detail build from the same i. The functions must therefore agree on how a
// row's values derive from i.
struct Case {
    const char *name;
    KindSelector kind;
    const char *domain, *path, *schema;
    std::function<std::string(int)> row; // the SQL that inserts row i
    std::string deletion;                // deletes rows 12 and 13
    // Ends with the closing quote of the value, so that row 1's "+15550001" does not also match
    // row 11's "+155500011"; otherwise the search for a second occurrence would fail for live
    // rows.
    std::function<std::string(int)> key;    // text in row i's record and no other
    // Checked only for rows 12 and 13, so its arithmetic has to give a valid text just for those
    // two.
    std::function<std::string(int)> detail; // more of row i's record
};

// GoogleTest finds this through the argument's namespace, so a failure names the case instead of
// dumping the bytes of the struct.
void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

const Case kCases[] = {
    {"calls up to iOS 7", KIND_CALL_HISTORY, "WirelessDomain", "Library/CallHistory/call_history.db",
     test::kCallHistorySchema,
     [](int i) {
         // 1400000000 is 2014-05-13 16:53:20 UTC, and each row is a minute later than the one
         // before: row 12 falls 720 seconds on, at 17:05:20, which detail writes as minute i - 7 =
         // 5.
         return "INSERT INTO call (ROWID,address,date,duration,flags) VALUES (" + std::to_string(i) + ",'+1555000" +
                std::to_string(i) + "'," + std::to_string(1400000000 + 60 * i) + ",30,4);";
     },
     "DELETE FROM call WHERE ROWID IN (12,13);", [](int i) { return R"("address":"+1555000)" + std::to_string(i) + "\""; },
     [](int i) { return "\"date\":\"2014-05-13 17:0" + std::to_string(i - 7) + ":20\""; }},
    {"calls from iOS 8", KIND_CALL_HISTORY, "HomeDomain", "Library/CallHistoryDB/CallHistory.storedata",
     test::kCallRecordSchema,
     [](int i) {
         // Seconds counted from 2001: 700000000 is 2023-03-08 20:26:40 UTC, so row 12 lies at
         // 20:38:40, minute 26 + i. The half second stored with it does not show in the text.
         return "INSERT INTO ZCALLRECORD (Z_PK,ZADDRESS,ZDATE,ZDURATION,ZORIGINATED,ZANSWERED,ZCALLTYPE,ZUNIQUE_ID) "
                "VALUES (" + std::to_string(i) + ",'+1555000" + std::to_string(i) + "'," +
                std::to_string(700000000 + 60 * i) + ".5,12.0,1,0,1,'call-" + std::to_string(i) + "');";
     },
     "DELETE FROM ZCALLRECORD WHERE Z_PK IN (12,13);", [](int i) { return R"("address":"+1555000)" + std::to_string(i) + "\""; },
     [](int i) { return "\"date\":\"2023-03-08 20:" + std::to_string(26 + i) + ":40\""; }},
    {"contacts", KIND_CONTACTS, "HomeDomain", "Library/AddressBook/AddressBook.sqlitedb", test::kAddressBookSchema,
     [](int i) {
         const std::string id = std::to_string(i);
         // One contact is a row in each of two tables, joined by record_id, and the deletion takes
         // both. The creation second is 40 + i, so row 12 gives 20:26:52.
         return "INSERT INTO ABPerson (ROWID,First,Last,CreationDate) VALUES (" + id + ",'Anna','Person" + id + "'," +
                std::to_string(700000000 + i) + ");INSERT INTO ABMultiValue (record_id,property,value) VALUES (" + id +
                ",3,'+1555000" + id + "');";
     },
     "DELETE FROM ABMultiValue WHERE record_id IN (12,13);DELETE FROM ABPerson WHERE ROWID IN (12,13);",
     [](int i) { return R"("name":"Anna Person)" + std::to_string(i) + "\""; },
     [](int i) { return "\"creationDate\":\"2023-03-08 20:26:" + std::to_string(40 + i) + "\""; }},
    {"notes up to iOS 8", KIND_NOTES, "HomeDomain", "Library/Notes/notes.sqlite", test::kNotesSchema,
     [](int i) {
         const std::string id = std::to_string(i);
         // The body and the note share one number and point at each other through ZOWNER and
         // ZBODY, so a recovered note can be matched with its recovered body.
         return "INSERT INTO ZNOTEBODY (Z_PK,ZOWNER,ZCONTENT) VALUES (" + id + "," + id + ",'Body " + id + "');" +
                "INSERT INTO ZNOTE (Z_PK,ZBODY,ZCREATIONDATE,ZMODIFICATIONDATE,ZTITLE,ZGUID) VALUES (" + id + "," + id +
                "," + std::to_string(700000000 + i) + "," + std::to_string(700000000 + i) + ",'Note " + id + "','n-" + id +
                "');";
     },
     "DELETE FROM ZNOTE WHERE Z_PK IN (12,13);DELETE FROM ZNOTEBODY WHERE Z_PK IN (12,13);",
     [](int i) { return R"("title":"Note )" + std::to_string(i) + "\""; },
     [](int i) { return "\"modify_date\":\"2023-03-08 20:26:" + std::to_string(40 + i) + "\""; }},
    {"notes from iOS 9", KIND_NOTES, "AppDomainGroup-group.com.apple.notes", "NoteStore.sqlite", test::kNoteStoreSchema,
     [](int i) {
         const std::string id = std::to_string(i);
         return "INSERT INTO ZICCLOUDSYNCINGOBJECT (Z_PK,Z_ENT,ZCREATIONDATE1,ZMODIFICATIONDATE1,ZTITLE1,ZIDENTIFIER) "
                "VALUES (" + id + ",11," + std::to_string(700000000 + i) + "," + std::to_string(700000000 + i) +
                ",'Note " + id + "','n-" + id + "');INSERT INTO ZICNOTEDATA (Z_PK,Z_ENT,ZNOTE,ZDATA) VALUES (" + id + ",12," + id +
                "," + test::SqlBlob(test::NoteStoreBody("Body " + id)) + ");";
     },
     "DELETE FROM ZICCLOUDSYNCINGOBJECT WHERE Z_PK IN (12,13);DELETE FROM ZICNOTEDATA WHERE ZNOTE IN (12,13);",
     [](int i) { return R"("title":"Note )" + std::to_string(i) + "\""; },
     [](int i) { return "\"modify_date\":\"2023-03-08 20:26:" + std::to_string(40 + i) + "\""; }},
    {"Safari history", KIND_SAFARI, "HomeDomain", "Library/Safari/History.db", test::kSafariHistorySchema,
     [](int i) {
         const std::string id = std::to_string(i);
         // One visit goes with each page, while visit_count says 2. The detail "visitCount":2 thus
         // comes from the stored column, not from counting the visits.
         return "INSERT INTO history_items (id,url,visit_count,daily_visit_counts,should_recompute_derived_visit_counts,"
                "visit_count_score) VALUES (" + id + ",'https://example.com/page" + id + "',2,X'',0,0);"
                "INSERT INTO history_visits (id,history_item,visit_time,title) VALUES (" + id + "," + id + "," +
                std::to_string(700000000 + 60 * i) + ".25,'Page " + id + "');";
     },
     "DELETE FROM history_visits WHERE history_item IN (12,13);DELETE FROM history_items WHERE id IN (12,13);",
     [](int i) { return R"("url":"https://example.com/page)" + std::to_string(i) + "\""; },
     [](int) { return std::string(R"("visitCount":2)"); }},
};

class RecoveredKinds : public test::ScanFixture, public testing::WithParamInterface<Case> {};

// The text of the record whose first key holds key (no braces in texts).
std::string RecordWith(const std::string &json, const std::string &key)
{
    const std::size_t at = json.find(key);
    // An absent key gives an empty text, in which the search for "deleted" finds nothing; the
    // check of live rows needs its separate test for an empty record.
    if (at == std::string::npos)
        return std::string();
    // The nearest brace before the key is taken as the record's start, so the key has to stand
    // ahead of any nested object in its record.
    const std::size_t begin = json.rfind('{', at);
    std::size_t end = begin;
    // Starts on the opening brace, which makes depth 1, and stops where it returns to 0; objects
    // nested in the record are passed over whole.
    for (int depth = 0; end < json.size(); ++end) {
        depth += json[end] == '{' ? 1 : json[end] == '}' ? -1 : 0;
        if (depth == 0)
            break;
    }
    return json.substr(begin, end - begin + 1);
}

TEST_P(RecoveredKinds, DeletedRowsComeBackOnceAndMarked)
{
    const Case &c = GetParam();
    // With secure_delete on, SQLite overwrites deleted content with zeros, which would leave
    // nothing to carve.
    std::string sql = std::string("PRAGMA secure_delete=OFF;") + c.schema;
    for (int i = 1; i <= 30; ++i)
        sql += c.row(i);
    AddDatabase(c.domain, c.path, sql + c.deletion);
    EXPECT_EQ(Scan(c.kind).find(c.key(12)), std::string::npos) << "a default scan carves nothing";
    // Set on the entry only after the default scan, since the same entry serves both scans.
    Entry()->deletedItems = BR_DELETED_ALL;
    const std::string json = Scan(c.kind);
    for (int i : {12, 13}) {
        const std::string record = RecordWith(json, c.key(i));
        EXPECT_NE(record.find(R"("deleted":"recovered")"), std::string::npos) << i << ": " << json;
        EXPECT_NE(record.find(c.detail(i)), std::string::npos) << record;
        // Looks for a second occurrence from just behind the first. If there is no first, npos + 1
        // wraps to 0 and this check passes, but the empty record has already failed above.
        EXPECT_EQ(json.find(c.key(i), json.find(c.key(i)) + 1), std::string::npos) << i << " twice";
    }
    // The first and last rows and the two neighbours of the deleted pair must still come back as
    // live.
    for (int i : {1, 11, 14, 30}) {
        const std::string record = RecordWith(json, c.key(i));
        EXPECT_FALSE(record.empty()) << i;
        EXPECT_EQ(record.find(R"("deleted")"), std::string::npos) << record;
        EXPECT_EQ(json.find(c.key(i), json.find(c.key(i)) + 1), std::string::npos) << i << " twice";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RecoveredKinds, testing::ValuesIn(kCases));

} // namespace

#include <algorithm>
#include <gtest/gtest.h>

#include "support/manifest_db_writer.h"
#include "support/scan_fixture.h"

namespace {

using test::Sql;

// Domain and path together identify a stored file: the tests put this database in WirelessDomain
// and the two below in HomeDomain.
const char kCallPath[] = "Library/CallHistory/call_history.db";
const char kStoredataPath[] = "Library/CallHistoryDB/CallHistory.storedata";
const char kAddressBookPath[] = "Library/AddressBook/AddressBook.sqlitedb";

// Builds one contact row. A nullptr part becomes SQL NULL, not an empty string, so that tests can
// cover missing names. Columns not listed here are set by the tests with an UPDATE afterwards.
std::string Person(int id, const char *first, const char *middle, const char *last)
{
    auto literal = [](const char *text) { return text ? Sql(text) : std::string("NULL"); };
    return "INSERT INTO ABPerson (ROWID, First, Middle, Last, Organization, CreationDate) VALUES (" +
           std::to_string(id) + "," + literal(first) + "," + literal(middle) + "," +
           literal(last) + ",NULL,NULL);";
}

// Builds one value of a contact. The label text lives in a table of its own and the value refers
// to it by rowid, so the returned SQL inserts the label first and looks it up second. OR IGNORE
// lets several values share a label where the table refuses duplicates. The property is 3 for mail
// addresses too, so the results cannot depend on it to tell them from phone numbers.
std::string Value(int person, const char *label, const char *value)
{
    std::string labelId = label ? "(SELECT rowid FROM ABMultiValueLabel WHERE value=" + Sql(label) + ")"
                                : std::string("NULL");
    std::string insertLabel =
        label ? "INSERT OR IGNORE INTO ABMultiValueLabel (value) VALUES (" + Sql(label) + ");" : "";
    return insertLabel + "INSERT INTO ABMultiValue (record_id, property, label, value) VALUES (" +
           std::to_string(person) + ",3," + labelId + "," + (value ? Sql(value) : "NULL") + ");";
}

class ContactsTest : public test::ScanFixture {};

TEST_F(ContactsTest, PersonsWithEveryKindOfValue)
{
    // Contact 2 is inserted before contact 1 to show that the result is ordered by id. The value
    // of record 9 has no contact and must vanish.
    AddDatabase("HomeDomain", kAddressBookPath,
                std::string(test::kAddressBookSchema) + Person(2, "Anna", nullptr, "Berg") +
                    Person(1, nullptr, nullptr, nullptr) +
                    "UPDATE ABPerson SET Organization='ACME', Department='R&D', Note='n', "
                    "Birthday='1990-02-03', JobTitle='Boss', Nickname='Annie', "
                    "CreationDate=412345678 WHERE ROWID=2;" +
                    Value(2, "_$!<Mobile>!$_", "555-123-4567") +
                    Value(2, "_$!<Mobile>!$_", "+46 70 123 45 67") +
                    Value(2, "my own label", "anna@example.com") + Value(2, nullptr, "(555) 1") +
                    Value(2, "_$!<Home", "---") + Value(9, "_$!<Work>!$_", "orphan") +
                    Value(1, "_$!<Main>!$_", nullptr));
    // The wrapping of a label is removed even when its end is missing, as in "Home", while a
    // custom label stays as it is and NULL becomes an empty key. Dashes leave a value, so
    // 555-123-4567 becomes 5551234567 and "---" becomes empty, but spaces, plus signs and brackets
    // remain. A NULL value still yields its entry, with empty text.
    EXPECT_EQ(Scan(KIND_CONTACTS),
              R"([{"id":1,"name":"","organization":"","department":"","note":"","birthday":"",)"
              R"("jobTitle":"","nickName":"","creationDate":"","properties":[{"Main":""}]},)"
              R"({"id":2,"name":"Anna Berg","organization":"ACME","department":"R&D","note":"n",)"
              R"("birthday":"1990-02-03","jobTitle":"Boss","nickName":"Annie",)"
              R"("creationDate":"2014-01-25 12:27:58","properties":[{"Mobile":"5551234567"},)"
              R"({"Mobile":"+46 70 123 45 67"},{"my own label":"anna@example.com"},)"
              R"({"":"(555) 1"},{"Home":""}]}])");
}

TEST_F(ContactsTest, NamesJoinWithSingleSpaces)
{
    // Missing parts must not leave a double space, and spaces at the outer ends are trimmed.
    AddDatabase("HomeDomain", kAddressBookPath,
                std::string(test::kAddressBookSchema) + Person(1, "John", "R.", "Tolkien") +
                    Person(2, nullptr, nullptr, "Solo") + Person(3, "  Lead", nullptr, "Trail  "));
    std::string json = Scan(KIND_CONTACTS);
    EXPECT_NE(json.find(R"("name":"John R. Tolkien")"), std::string::npos);
    EXPECT_NE(json.find(R"("name":"Solo")"), std::string::npos);
    EXPECT_NE(json.find(R"("name":"Lead Trail")"), std::string::npos);
}

// A card with no person's name is named by its organisation; a birthday is a
// date in every zone, whether stored as Cocoa seconds or as ISO text.
TEST_F(ContactsTest, BusinessCardsAndBirthdaysReadAlikeInEveryZone)
{
    // -273844800 seconds is 3169.5 days before 2001, which is noon UTC on 1992-04-28. In a zone 14
    // hours ahead that is already 02:00 on the 29th, so a conversion to local time would give the
    // wrong day. Text that is no date, like 'someday', passes through unchanged. Contact 2 has
    // both a name and an organisation, and its own name wins.
    AddDatabase("HomeDomain", kAddressBookPath,
                std::string(test::kAddressBookSchema) + Person(1, nullptr, nullptr, nullptr) +
                    Person(2, "Chloé", nullptr, nullptr) + Person(3, "Ann", nullptr, nullptr) +
                    Person(4, "Bo", nullptr, nullptr) +
                    "UPDATE ABPerson SET Organization='Pizzeria Napoli' WHERE ROWID IN (1,2);"
                    "UPDATE ABPerson SET Birthday='-273844800.000000' WHERE ROWID=2;"
                    "UPDATE ABPerson SET Birthday='1991-04-12T12:00:00Z' WHERE ROWID=3;"
                    "UPDATE ABPerson SET Birthday='someday' WHERE ROWID=4;");
    setenv("TZ", "Pacific/Kiritimati", 1); // 14 hours ahead: a moment's local date would move
    const std::string json = Scan(KIND_CONTACTS);
    EXPECT_NE(json.find(R"("id":1,"name":"Pizzeria Napoli","organization":"Pizzeria Napoli")"), std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("name":"Chloé","organization":"Pizzeria Napoli")"), std::string::npos) << json;
    for (const char *birthday : {"1992-04-28", "1991-04-12", "someday"})
        EXPECT_NE(json.find(std::string(R"("birthday":")") + birthday + '"'), std::string::npos) << json;
    // The environment belongs to the whole process, so the zone is set back for the tests that
    // follow. The checks above are EXPECTs and do not return early, so this line is reached even
    // when they fail.
    setenv("TZ", "UTC", 1);
}

TEST_F(ContactsTest, LinkedRowsAreOneContactAndAddressesComeFromTheirParts)
{
    // Rows with the same PersonLink describe one person, and IsPreferredName marks the row whose
    // id and name represent the group.
    auto link = [](int person, int personLink, int preferred) {
        return "UPDATE ABPerson SET PersonLink=" + std::to_string(personLink) +
               ",IsPreferredName=" + std::to_string(preferred) + " WHERE ROWID=" + std::to_string(person) + ";";
    };
    AddDatabase("HomeDomain", kAddressBookPath,
                std::string(test::kAddressBookSchema) + Person(2, "Ann", nullptr, "iCloud") +
                    Person(5, "Ann", nullptr, "Card") + Person(3, "Bo", nullptr, nullptr) +
                    Person(6, "Bo", nullptr, "Two") + Person(7, "Cy", nullptr, nullptr) + link(2, 1, 0) +
                    link(5, 1, 1) + link(3, 2, 0) + link(6, 2, 0) +
                    Value(2, "_$!<Mobile>!$_", "5550001") + Value(2, "_$!<Home>!$_", "a@b.c") +
                    Value(5, "_$!<Home>!$_", "a@b.c") + Value(5, "_$!<Work>!$_", "5550002") +
                    Value(6, "_$!<Mobile>!$_", "5550003") +
                    "INSERT INTO ABMultiValue (UID,record_id,property,label,value) VALUES (90,7,5,NULL,'');"
                    "INSERT INTO ABMultiValueEntryKey (value) VALUES ('Country'),('ZIP'),('City'),('Street'),"
                    "('State'),('CountryCode');"
                    "INSERT INTO ABMultiValueEntry (parent_id,key,value) VALUES "
                    "(90,1,'Sweden'),(90,2,'114 55'),(90,3,'Stockholm'),(90,4,'Storgatan 1'),(90,6,'se');");
    // The address is put together as street, city, postcode and country, whatever the order of its
    // rows. The absent state leaves no empty place between the commas, and the country code is not
    // shown.
    EXPECT_EQ(Scan(KIND_CONTACTS),
              R"([{"id":3,"name":"Bo","organization":"","department":"","note":"","birthday":"",)"
              R"("jobTitle":"","nickName":"","creationDate":"","properties":[{"Mobile":"5550003"}]},)"
              R"({"id":5,"name":"Ann Card","organization":"","department":"","note":"","birthday":"",)"
              R"("jobTitle":"","nickName":"","creationDate":"","properties":[{"Mobile":"5550001"},)"
              R"({"Home":"a@b.c"},{"Work":"5550002"}]},)"
              R"({"id":7,"name":"Cy","organization":"","department":"","note":"","birthday":"",)"
              R"("jobTitle":"","nickName":"","creationDate":"","properties":[)"
              R"({"":"Storgatan 1, Stockholm, 114 55, Sweden"}]}])");
}

// The numbers of a person whose own row the file no longer holds (new
// persons were written over it) still come back, as a nameless contact.
TEST_F(ContactsTest, NumbersOfAPersonWhoIsGoneComeBackNameless)
{
    std::string sql = std::string("PRAGMA secure_delete=OFF;") + test::kAddressBookSchema;
    for (int i = 1; i <= 20; ++i)
        sql += "INSERT INTO ABPerson (ROWID,First,Last,CreationDate) VALUES (" + std::to_string(i) + ",'Anna','Person" +
               std::to_string(i) + "'," + std::to_string(700000000 + i) + ");INSERT INTO ABMultiValue "
               "(record_id,property,value) VALUES (" + std::to_string(i) + ",3,'+1555000" + std::to_string(i) + "');";
    sql += "DELETE FROM ABMultiValue WHERE record_id = 12;DELETE FROM ABPerson WHERE ROWID = 12;"
           "INSERT INTO ABPerson (ROWID,First,Last,CreationDate) VALUES (21,'Bert','Newcomer',700000021);";
    AddDatabase("HomeDomain", "Library/AddressBook/AddressBook.sqlitedb", sql);
    Entry()->deletedItems = BR_DELETED_ALL;
    const std::string json = Scan(KIND_CONTACTS);
    EXPECT_EQ(json.find("Person12"), std::string::npos) << "the person's row is gone: " << json;
    const std::size_t number = json.find(R"("+155500012")");
    ASSERT_NE(number, std::string::npos) << json;
    const std::size_t begin = json.rfind(R"({"id")", number), end = json.find(R"({"id")", number);
    const std::string contact = json.substr(begin, end - begin);
    EXPECT_EQ(contact.rfind(R"({"id":12,"name":"",)", 0), 0u) << contact;
    EXPECT_NE(contact.find(R"("deleted":"recovered","recovered":"partly")"), std::string::npos) << contact;
}

TEST_F(ContactsTest, NoAddressBookGivesEmptyArray)
{
    // Unlike calls, contacts without a database give an empty array, and a second scan must give
    // the same answer.
    EXPECT_EQ(Scan(KIND_CONTACTS), "[]");
    EXPECT_EQ(Scan(KIND_CONTACTS), "[]");
}

class CallsTest : public test::ScanFixture {
protected:
    void AddCalls(const std::string &rows)
    {
        AddDatabase("WirelessDomain", kCallPath, std::string(test::kCallHistorySchema) + rows);
    }
    // Two contacts own the same number once the dash is removed from 555-0001. The tests expect
    // contact 3 to supply the name, although contact 7 is inserted first.
    void AddContacts()
    {
        AddDatabase("HomeDomain", kAddressBookPath,
                    std::string(test::kAddressBookSchema) + Person(7, "Zed", nullptr, nullptr) +
                        Person(3, "Cleo", nullptr, nullptr) + Value(7, "_$!<Mobile>!$_", "5550001") +
                        Value(3, "_$!<Home>!$_", "555-0001") + Value(3, "x", "+1 555 0002"));
    }
};

TEST_F(CallsTest, TypesDurationsAndNames)
{
    AddContacts();
    // Flags 4 and 5 mean incoming and outgoing; 8, 1 and NULL come out as Unknown. The name 'Kept'
    // shows that a stored name is preferred to the address book's.
    AddCalls("INSERT INTO call (name,address,date,flags,duration,country_code,network_code) VALUES "
             "('', '5550001', 1300000000, 4, 3725, '240', '01'),"
             "('Kept', '5550001', 0, 5, 0, NULL, NULL),"
             "(NULL, '+1 555 0002', NULL, NULL, NULL, NULL, NULL),"
             "('', '555-0001', 1, 8, 59, '', ''),"
             "('', '1', 1, 1, 1, '', '');");
    // Dates in this table count from 1970, so NULL and 0 both give 1970-01-01. A duration of 3725
    // seconds is 1 hour, 2 minutes and 5 seconds. The address 555-0001 finds no name here, because
    // the contact's number is held without its dash.
    EXPECT_EQ(Scan(KIND_CALL_HISTORY),
              R"([{"name":"Cleo","address":"5550001","date":"2011-03-13 07:06:40","type":"Incoming",)"
              R"("duration":"01:02:05","country_code":"240","network_code":"01","service":"Phone"},)"
              R"({"name":"Kept","address":"5550001","date":"1970-01-01 00:00:00","type":"Outgoing",)"
              R"("duration":"00:00:00","country_code":"","network_code":"","service":"Phone"},)"
              R"({"name":"Cleo","address":"+1 555 0002","date":"1970-01-01 00:00:00",)"
              R"("type":"Unknown","duration":"00:00:00","country_code":"","network_code":"","service":"Phone"},)"
              R"({"name":"","address":"555-0001","date":"1970-01-01 00:00:01","type":"Unknown",)"
              R"("duration":"00:00:59","country_code":"","network_code":"","service":"Phone"},)"
              R"({"name":"","address":"1","date":"1970-01-01 00:00:01","type":"Unknown",)"
              R"("duration":"00:00:01","country_code":"","network_code":"","service":"Phone"}])");
    // The address book loaded for the names serves the contacts scan too.
    EXPECT_NE(Scan(KIND_CONTACTS).find("Cleo"), std::string::npos);
}

TEST_F(CallsTest, EveryScanReadsTheDatabaseAgain)
{
    AddCalls("INSERT INTO call (name,address,date,flags,duration) VALUES ('A','1',0,4,0);");
    const std::string first = Scan(KIND_CALL_HISTORY);
    EXPECT_NE(first.find(R"("name":"A")"), std::string::npos);
    EXPECT_EQ(Scan(KIND_CALL_HISTORY), first);
    // Calls are not kept: once the stored database is gone, there are none.
    std::remove((Backup().Folder() + test::StoredNameOf("WirelessDomain", kCallPath)).c_str());
    // With its only source gone the history is null, not an empty array and not the earlier rows.
    EXPECT_EQ(Scan(KIND_CALL_HISTORY), "null");
}

TEST_F(CallsTest, MissingOrBrokenDatabaseGivesNull)
{
    // Bytes that are no database must end in null, on the first scan and again on the next.
    Backup().AddFile("WirelessDomain", kCallPath, "not a database");
    EXPECT_EQ(Scan(KIND_CALL_HISTORY), "null");
    EXPECT_EQ(Scan(KIND_CALL_HISTORY), "null");
}

TEST_F(CallsTest, HugeNumbersDoNotOverflow)
{
    // 4294967300 is 2 to the power 32 plus 4, and the expected type is the one for flag 4, so only
    // the low 32 bits count. The date exceeds 64 bits and the duration is negative; they only have
    // to get through the scan.
    AddCalls("INSERT INTO call (name,address,date,flags,duration) VALUES "
             "('A','1','99999999999999999999',4294967300,'-5');");
    std::string json = Scan(KIND_CALL_HISTORY);
    EXPECT_NE(json.find(R"("type":"Incoming")"), std::string::npos) << json;
}

// One ZCALLRECORD row: originated, answered, call type, provider, address (an
// SQL literal, so that a BLOB can be written), name and duration.
std::string StoredCall(int pk, int originated, int answered, int callType, const char *provider,
                       const std::string &address, const char *name, double duration)
{
    // All rows carry the same date, so their order in a result can only come from Z_PK. The date
    // counts from 2001, and 700000000.75 reads as 2023-03-08 20:26:40.
    return "INSERT INTO ZCALLRECORD (Z_PK,Z_ENT,Z_OPT,ZORIGINATED,ZANSWERED,ZCALLTYPE,ZSERVICE_PROVIDER,ZADDRESS,"
           "ZNAME,ZDURATION,ZDATE,ZISO_COUNTRY_CODE) VALUES (" +
           std::to_string(pk) + ",2,1," + std::to_string(originated) + "," + std::to_string(answered) + "," +
           std::to_string(callType) + "," + Sql(provider) + "," + address + "," + (name ? Sql(name) : "NULL") + "," +
           std::to_string(duration) + ",700000000.75,'se');";
}

// iOS 10-11 declare ZADDRESS as BLOB, later versions as text: both read alike.
class StoredataCallsTest : public CallsTest, public testing::WithParamInterface<const char *> {};

TEST_P(StoredataCallsTest, MapOntoTheSameKeys)
{
    AddContacts();
    // The rows are inserted out of Z_PK order and cover the ways to tell a type: originated gives
    // Outgoing, otherwise answered gives Incoming, and neither gives Missed. The first address is
    // cast to BLOB under both schemas, so reading it as text cannot rest on the declared column
    // type.
    AddDatabase("HomeDomain", kStoredataPath,
                std::string(GetParam()) +
                    StoredCall(3, 0, 0, 1, "com.apple.Telephony", "CAST('555-0001' AS BLOB)", nullptr, 0) +
                    StoredCall(1, 1, 0, 1, "com.apple.Telephony", "'+1 555 0002'", "Kept", 61.9) +
                    StoredCall(2, 0, 1, 8, "com.apple.FaceTime", "'zoe@example.com'", nullptr, 3600) +
                    StoredCall(4, 0, 1, 16, "com.apple.FaceTime", "'5550001'", "", 5) +
                    StoredCall(5, 1, 0, 0, "net.whatsapp.WhatsApp", "'+46701234567'", "W", -3));
    // Durations are cut to whole seconds, 61.9 becoming 00:01:01, and the negative one becomes
    // zero. The call type separates video (8) from audio (16) for FaceTime. An empty name is
    // looked up just like NULL, and the dashed address 555-0001 does find its contact here. This
    // table has no network code, so that key stays empty.
    EXPECT_EQ(Scan(KIND_CALL_HISTORY),
              R"([{"name":"Kept","address":"+1 555 0002","date":"2023-03-08 20:26:40","type":"Outgoing",)"
              R"("duration":"00:01:01","country_code":"se","network_code":"","service":"Phone"},)"
              R"({"name":"","address":"zoe@example.com","date":"2023-03-08 20:26:40","type":"Incoming",)"
              R"("duration":"01:00:00","country_code":"se","network_code":"","service":"FaceTime Video"},)"
              R"({"name":"Cleo","address":"555-0001","date":"2023-03-08 20:26:40","type":"Missed",)"
              R"("duration":"00:00:00","country_code":"se","network_code":"","service":"Phone"},)"
              R"({"name":"Cleo","address":"5550001","date":"2023-03-08 20:26:40","type":"Incoming",)"
              R"("duration":"00:00:05","country_code":"se","network_code":"","service":"FaceTime Audio"},)"
              R"({"name":"W","address":"+46701234567","date":"2023-03-08 20:26:40","type":"Outgoing",)"
              R"("duration":"00:00:00","country_code":"se","network_code":"","service":"WhatsApp"}])");
}

// Runs the mapping test once per schema, with a readable suffix in place of the index.
INSTANTIATE_TEST_SUITE_P(AddressColumnTypes, StoredataCallsTest,
                         testing::Values(test::kCallRecordSchemaBlobAddress, test::kCallRecordSchema),
                         [](const testing::TestParamInfo<const char *> &info) {
                             // The suffix follows the position in Values above, so the two must be
                             // changed together.
                             return info.index == 0 ? "Blob" : "Text";
                         });

// A call placed by an app shows the app's name: the bundle's name in
// Manifest.plist first, then a well-known app's, else the identifier.
TEST_F(CallsTest, AppCallsShowTheAppsName)
{
    test::ManifestFacts facts{false, std::string("17.4"), false};
    // The shown name is the last part of the bundle path without ".app". The second path lacks
    // that ending, so it offers no name and the identifier has to be used.
    facts.applications = {{"com.skype.skype", "/var/containers/Bundle/Application/4C1D/Skype for iPhone.app"},
                          {"com.example.odd", "/var/containers/Bundle/Application/77AB/no-suffix"}};
    Backup().WriteRaw("Manifest.plist", test::ManifestPlistBytes(facts));
    // Pairs of provider and expected service. The third is listed in the manifest without a usable
    // name, and the last is neither listed there nor well known, so both fall back to the
    // identifier.
    const char *providers[][2] = {{"com.skype.skype", "Skype for iPhone"},
                                  {"ph.telegra.Telegraph", "Telegram"},
                                  {"com.example.odd", "com.example.odd"},
                                  {"com.example.caller", "com.example.caller"}};
    std::string sql = test::kCallRecordSchema;
    // The bound has to match the number of pairs above; Z_PK starts at 1.
    for (int i = 0; i < 4; ++i)
        sql += StoredCall(i + 1, 1, 0, 0, providers[i][0], "'555'", "A", 1);
    AddDatabase("HomeDomain", kStoredataPath, sql);
    const std::string json = Scan(KIND_CALL_HISTORY);
    // The closing quote and brace make the match cover the whole name, so leftover text such as
    // ".app" would fail it.
    for (const auto &provider : providers)
        EXPECT_NE(json.find(std::string(R"("service":")") + provider[1] + "\"}"), std::string::npos)
            << provider[0] << " in " << json;
}

TEST_F(CallsTest, BothGenerationsKeepTheirRowsOldFirst)
{
    // The older database is read first, and its rows are followed by those of the newer one
    // instead of being replaced by them.
    AddCalls("INSERT INTO call (name,address,date,flags,duration) VALUES ('Old','1',0,4,0);");
    AddDatabase("HomeDomain", kStoredataPath,
                std::string(test::kCallRecordSchema) +
                    StoredCall(1, 1, 0, 1, "com.apple.Telephony", "'2'", "New", 1));
    const std::string json = Scan(KIND_CALL_HISTORY);
    ASSERT_NE(json.find("\"Old\""), std::string::npos) << json;
    EXPECT_LT(json.find("\"Old\""), json.find("\"New\"")) << json;
}

TEST_F(CallsTest, CorruptPageKeepsTheCallsReadBeforeIt)
{
    // 2000 rows spread the table over many pages, so that damage at the end leaves plenty to read
    // before it.
    std::string rows;
    for (int pk = 1; pk <= 2000; ++pk)
        rows += StoredCall(pk, 1, 0, 1, "com.apple.Telephony", "'+4670" + std::to_string(pk) + "'", "Somebody", 1);
    std::string bytes = test::DatabaseBytes(std::string(test::kCallRecordSchema) + "BEGIN;" + rows + "COMMIT;");
    // The last leaf pages of the table: garbage where SQLite reaches them last.
    const std::size_t page = 4096;
    // Overwrites the last 12288 bytes, which is three pages. The filler is no valid page type for
    // SQLite, so reading fails there rather than yielding rows with odd content.
    for (std::size_t at = bytes.size() - 3 * page; at < bytes.size(); ++at)
        bytes[at] = static_cast<char>(0xA5);
    Backup().AddFile("HomeDomain", kStoredataPath, bytes);
    const std::string json = Scan(KIND_CALL_HISTORY);
    // Each call is one flat object and no value contains a brace, so counting the opening braces
    // counts the calls.
    const std::size_t calls = static_cast<std::size_t>(std::count(json.begin(), json.end(), '{'));
    // Both bounds are needed: the lower one shows that the rows read before the error were kept,
    // the upper one that the damage really was reached.
    EXPECT_GT(calls, 100u) << json.substr(0, 200);
    EXPECT_LT(calls, 2000u);
    // The closing quote ties this to the first row, since +467010 and others begin with the same
    // digits.
    EXPECT_NE(json.find(R"("address":"+46701")"), std::string::npos);
}

TEST_F(CallsTest, StoredataWithoutItsTableOrColumnsStaysReadable)
{
    // The table has only two of the expected columns; the scan must cope with the others being
    // absent instead of failing on its query.
    AddDatabase("HomeDomain", kStoredataPath,
                "CREATE TABLE ZCALLRECORD (Z_PK INTEGER PRIMARY KEY, ZADDRESS VARCHAR);"
                "INSERT INTO ZCALLRECORD VALUES (1, '555');");
    // Absent columns act as empty ones: the date falls to 0, the start of 2001, and a call neither
    // originated nor answered is Missed.
    EXPECT_NE(Scan(KIND_CALL_HISTORY).find(R"("address":"555","date":"2001-01-01 00:00:00","type":"Missed")"),
              std::string::npos);
}

} // namespace

// How deleted rows come back joined to their parts, on the device's schemas
// in rollback-journal files (where freeing a cell overwrites its rowid): each
// case deletes from 30 rows and names the record it must give back, with
// every value of what was deleted.  Messages' patterns (a conversation
// deleted whole, a group message, a lost overflow page, the CSV) are with
// the other message tests.
#include <functional>
#include <gtest/gtest.h>

#include "support/scan_fixture.h"

namespace {

struct Case {
    const char *name;
    KindSelector kind;
    const char *domain, *path, *schema;
    std::function<std::string(int)> row; // the SQL that inserts row i
    std::string deletion;
    std::string record;                  // a text only the record given back holds
    std::vector<std::string> has, lacks; // in that record
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

std::string Person(int i)
{
    const std::string id = std::to_string(i);
    return "INSERT INTO ABPerson (ROWID,First,Last,CreationDate,guid) VALUES (" + id + ",'Anna','Person" + id + "'," +
           std::to_string(700000000 + i) + ",printf('person-guid-%04d'," + id + "));"
           "INSERT INTO ABMultiValue (record_id,property,value,guid) VALUES (" + id + ",3,'+1555000" + id +
           "',printf('value-guid-%04d'," + id + "));";
}

// A person with a mobile and a home number.
std::string TwoNumbers(int i)
{
    const std::string id = std::to_string(i);
    return Person(i) + "INSERT INTO ABMultiValue (record_id,property,value,guid) VALUES (" + id + ",3,'+4670555" + id +
           "',printf('home-guid-%04d'," + id + "));";
}

std::string Note(int i)
{
    const std::string id = std::to_string(i);
    return "INSERT INTO ZICCLOUDSYNCINGOBJECT (Z_PK,Z_ENT,ZCREATIONDATE1,ZMODIFICATIONDATE1,ZTITLE1,ZIDENTIFIER) VALUES (" +
           id + ",11," + std::to_string(700000000 + i) + "," + std::to_string(700000060 + i) + ",'Note " + id +
           "',printf('note-identifier-%04d'," + id + "));INSERT INTO ZICNOTEDATA (Z_PK,Z_ENT,ZNOTE,ZDATA) VALUES (" + id + ",12," +
           id + "," + test::SqlBlob(test::NoteStoreBody("Body " + id + "\nsecond line")) + ");";
}

const Case kCases[] = {
    {"a person without his rowid whose guid index entry survives", KIND_CONTACTS, "HomeDomain",
     "Library/AddressBook/AddressBook.sqlitedb", test::kAddressBookSchema, Person,
     "DELETE FROM ABMultiValue WHERE record_id IN (12,13);DELETE FROM ABPerson WHERE ROWID IN (12,13);",
     R"("name":"Anna Person12")",
     {R"({"id":12,"name":"Anna Person12")", R"("creationDate":"2023-03-08 20:26:52","properties":[{"":"+155500012"}],)"
      R"("deleted":"recovered"})"},
     {"partly"}},
    {"a person's two numbers, both without their rowid", KIND_CONTACTS, "HomeDomain",
     "Library/AddressBook/AddressBook.sqlitedb", test::kAddressBookSchema, TwoNumbers,
     "DELETE FROM ABMultiValue WHERE record_id = 12;DELETE FROM ABPerson WHERE ROWID = 12;", R"("name":"Anna Person12")",
     {R"({"":"+155500012"})", R"({"":"+467055512"})", R"("deleted":"recovered"})"},
     {"partly"}},
    {"a number whose owner is gone", KIND_CONTACTS, "HomeDomain", "Library/AddressBook/AddressBook.sqlitedb",
     test::kAddressBookSchema, Person,
     // The person's cell is written over by one of its size; its number's is not.
     "BEGIN;DELETE FROM ABMultiValue WHERE record_id = 12;DELETE FROM ABPerson WHERE ROWID = 12;" +
         Person(31).substr(0, Person(31).find(';') + 1) + "COMMIT;",
     R"("+155500012")",
     {R"({"id":12,"name":"",)", R"("creationDate":"","properties":[{"":"+155500012"}],"deleted":"recovered",)"
      R"("recovered":"partly"})"},
     {"Person12"}},
    {"a note whose Z_PK survives only in its identifier index", KIND_NOTES, "AppDomainGroup-group.com.apple.notes",
     "NoteStore.sqlite", test::kNoteStoreSchema, Note,
     "DELETE FROM ZICNOTEDATA WHERE ZNOTE = 12;DELETE FROM ZICCLOUDSYNCINGOBJECT WHERE Z_PK = 12;", R"("title":"Note 12")",
     {R"({"create_date":"2023-03-08 20:26:52","modify_date":"2023-03-08 20:27:52","title":"Note 12",)"
      R"("body":"Body 12\nsecond line","deleted":"recovered"})"},
     {"partly"}},
    {"a note body without its note", KIND_NOTES, "AppDomainGroup-group.com.apple.notes", "NoteStore.sqlite",
     test::kNoteStoreSchema, Note,
     "BEGIN;DELETE FROM ZICNOTEDATA WHERE ZNOTE = 12;DELETE FROM ZICCLOUDSYNCINGOBJECT WHERE Z_PK = 12;" +
         Note(31).substr(0, Note(31).find(");") + 2) + "COMMIT;",
     R"("body":"Body 12)",
     {R"({"create_date":"","modify_date":"","title":"Body 12","body":"Body 12\nsecond line","deleted":"recovered",)"
      R"("recovered":"partly"})"},
     {"Note 12"}},
};

class RecoveryPatterns : public test::ScanFixture, public testing::WithParamInterface<Case> {};

// The record of the result's array that holds at (no braces in texts).
std::string RecordAround(const std::string &json, std::size_t at)
{
    std::size_t begin = 0;
    int depth = 0;
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (json[i] == '{' && depth++ == 0)
            begin = i;
        if (json[i] == '}' && --depth == 0 && i > at)
            return json.substr(begin, i - begin + 1);
    }
    return std::string();
}

TEST_P(RecoveryPatterns, TheRecordComesBackWithItsParts)
{
    const Case &c = GetParam();
    std::string sql = std::string("PRAGMA secure_delete=OFF;") + c.schema;
    for (int i = 1; i <= 30; ++i)
        sql += c.row(i);
    AddDatabase(c.domain, c.path, sql + c.deletion);
    Entry()->deletedItems = BR_DELETED_ALL;
    const std::string json = Scan(c.kind);
    const std::size_t at = json.find(c.record);
    ASSERT_NE(at, std::string::npos) << json;
    EXPECT_EQ(json.find(c.record, at + 1), std::string::npos) << "given once: " << json;
    const std::string record = RecordAround(json, at);
    for (const std::string &part : c.has)
        EXPECT_NE(record.find(part), std::string::npos) << part << "\n in " << record;
    for (const std::string &part : c.lacks)
        EXPECT_EQ(record.find(part), std::string::npos) << part << "\n in " << record;
}

INSTANTIATE_TEST_SUITE_P(Carved, RecoveryPatterns, testing::ValuesIn(kCases));

} // namespace

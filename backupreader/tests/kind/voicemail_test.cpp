// voicemail.db in the shapes phones wrote it: the ten columns of iOS 7 to 9
// and today's table with its deleted table and transcript column; flags
// read as heard or not, transcripts from their file or the column, and the
// three sets of deleted messages as --deleted asks for them.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "ib/backup_list.h"
#include "catalogue/catalogue.h"
#include "support/scan_fixture.h"

namespace {

const char kDatabase[] = "Library/Voicemail/voicemail.db";

std::string Row(const char *table, int row, int remote, int flags, long long trashed = 0, const char *transcript = "")
{
    return std::string("INSERT INTO ") + table + " (ROWID,remote_uid,date,sender,callback_num,duration,trashed_date,flags" +
           (*transcript != '\0' ? ",transcript" : "") + ") VALUES (" + std::to_string(row) + "," +
           std::to_string(remote) + "," + std::to_string(1700000000 + row * 60) + ",'+4670000000" +
           std::to_string(row) + "','',30," + std::to_string(trashed) + "," + std::to_string(flags) +
           (*transcript != '\0' ? std::string(",") + transcript : "") + ");";
}

// Each item's values of key, in order, as text.
std::vector<std::string> Values(const std::string &json, const char *key)
{
    rapidjson::Document items;
    items.Parse(json.c_str());
    std::vector<std::string> values;
    if (!items.IsArray())
        return values;
    for (const auto &item : items.GetArray()) {
        if (!item.HasMember(key))
            values.emplace_back("-");
        else if (item[key].IsString())
            values.emplace_back(item[key].GetString());
        else
            values.push_back(std::to_string(item[key].GetUint64()));
    }
    return values;
}

class VoicemailTest : public test::ScanFixture {};

// Sources read flags as 3 unheard, 67 heard, 75 deleted, or bit 0 as heard:
// the bit that 67 adds to 3 decides, bit 0 does not.
TEST_F(VoicemailTest, HeardIsTheBitThatSixtySevenAddsToThree)
{
    const int flags[] = {0, 1, 2, 3, 11, 64, 67, 75};
    std::string sql = test::kVoicemailSchemaIos7;
    for (int i = 0; i < 8; ++i)
        sql += Row("voicemail", i + 1, 100 + i, flags[i]);
    AddDatabase("HomeDomain", kDatabase, sql);
    const std::string json = Scan(KIND_VOICEMAIL);
    EXPECT_EQ(Values(json, "heard"), (std::vector<std::string>{"0", "0", "0", "0", "0", "1", "1", "1"})) << json;
    EXPECT_EQ(Values(json, "account"), std::vector<std::string>(8, "")) << "no map on iOS 7";
    EXPECT_EQ(Values(json, "deleted"), std::vector<std::string>(8, "-"));
}

// A transcript file wins; the column is read where there is none, as text or
// as the same property list; a file that is no property list gives none.
TEST_F(VoicemailTest, TranscriptsFromTheirFileElseTheColumn)
{
    const std::string plist = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>transcriptionString</key>"
                              "<string>From the column's list</string><key>confidence</key><real>0.5</real></dict></plist>";
    std::string sql = std::string(test::kVoicemailSchema) + "ALTER TABLE voicemail ADD COLUMN transcript;" +
                      Row("voicemail", 1, 1, 3, 0, "'Call me back'") +
                      Row("voicemail", 2, 2, 3, 0, test::SqlBlob(plist).c_str()) +
                      Row("voicemail", 3, 3, 3, 0, "'the column'") + Row("voicemail", 4, 4, 3);
    AddDatabase("HomeDomain", kDatabase, sql);
    Backup().AddFile("HomeDomain", "Library/Voicemail/3.transcript",
                     "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>transcriptionString</key>"
                     "<string>the file</string><key>confidence</key><real>0.912</real></dict></plist>");
    Backup().AddFile("HomeDomain", "Library/Voicemail/4.transcript", "not a property list");
    const std::string json = Scan(KIND_VOICEMAIL);
    EXPECT_EQ(Values(json, "transcript"),
              (std::vector<std::string>{"Call me back", "From the column's list", "the file", ""}));
    EXPECT_EQ(Values(json, "confidence"), (std::vector<std::string>{"", "0.50", "0.91", ""}));
}

// none: the inbox alone; recent: with the trash and the deleted table; all:
// with the rows the file still holds, but one moved to the deleted table.
TEST_F(VoicemailTest, DeletedMessagesAsTheDeletedOptionAsks)
{
    std::string sql = std::string("PRAGMA secure_delete=OFF;") + test::kVoicemailSchema + Row("voicemail", 1, 11, 67) +
                      Row("voicemail", 2, 12, 75, 720000000) + Row("deleted", 3, 13, 75) +
                      Row("voicemail", 4, 14, 67) + Row("voicemail", 5, 15, 67) +
                      "DELETE FROM voicemail WHERE ROWID IN (4, 5);" + Row("deleted", 5, 15, 75);
    AddDatabase("HomeDomain", kDatabase, sql);
    const struct {
        int which;
        std::vector<std::string> remote, deleted;
    } cases[] = {
        {BR_DELETED_NONE, {"11"}, {"-"}},
        {BR_DELETED_RECENTLY, {"11", "12", "13", "15"}, {"-", "recently", "recently", "recently"}},
        {BR_DELETED_ALL, {"11", "12", "13", "15", "14"}, {"-", "recently", "recently", "recently", "recovered"}},
    };
    for (const auto &c : cases) {
        Entry()->deletedItems = c.which;
        const std::string json = Scan(KIND_VOICEMAIL);
        EXPECT_EQ(Values(json, "remote_uid"), c.remote) << json;
        EXPECT_EQ(Values(json, "deleted"), c.deleted) << json;
    }
    EXPECT_EQ(Values(Scan(KIND_VOICEMAIL), "deleted_date")[1], "2023-10-26 08:00:00") << "the trash's date";
}

// Most phones have no voicemail: no database is null, a damaged one an
// empty list and a warning naming it.
TEST_F(VoicemailTest, NoDatabaseIsNull)
{
    EXPECT_EQ(Scan(KIND_VOICEMAIL), "null");
}

TEST_F(VoicemailTest, ADamagedDatabaseIsEmptyWithAWarning)
{
    Backup().AddFile("HomeDomain", kDatabase, std::string("SQLite format 3") + std::string(4096, '\x7f'));
    EXPECT_EQ(Scan(KIND_VOICEMAIL), "[]");
    const std::vector<std::string> warnings = br::EntryCatalogue(*Entry()).Warnings();
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.front().find("voicemail.db"), std::string::npos) << warnings.front();
}

} // namespace

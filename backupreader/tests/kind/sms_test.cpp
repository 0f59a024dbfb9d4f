#include <gtest/gtest.h>
#include <map>

#include "kind/contact/number_matcher.h"
#include "kind/sms/message_details.h"
#include "kind/sms/typedstream.h"
#include "support/cli_run.h"
#include "support/scan_fixture.h"

namespace {

using test::Sql;

const char kSmsPath[] = "Library/SMS/sms.db";
const char kAddressBookPath[] = "Library/AddressBook/AddressBook.sqlitedb";

class MessagesTest : public test::ScanFixture {
protected:
    explicit MessagesTest(test::Layout layout = test::Layout::Mbdb) : ScanFixture(layout) {}
    void AddMessages(const char *schema, const std::string &rows)
    {
        AddDatabase("HomeDomain", kSmsPath, std::string(schema) + rows);
        AddDatabase("HomeDomain", kAddressBookPath,
                    std::string(test::kAddressBookSchema) +
                        "INSERT INTO ABPerson (ROWID,First) VALUES (4,'Ola'),(5,'Pia');"
                        "INSERT INTO ABMultiValue (record_id,value) VALUES (4,'555-0001'),(5,'a@b.c');");
    }
    // sms.db of the modern schema holding rows, with later (deletions and
    // all) left in its -wal, as iOS keeps it.
    void AddMessagesWithWal(const std::string &rows, const std::string &later)
    {
        auto [main, wal] = test::DatabaseWithWal(std::string("PRAGMA secure_delete=OFF;") + test::kSmsSchemaModern + rows,
                                                 "PRAGMA secure_delete=OFF;" + later);
        Backup().AddFile("HomeDomain", kSmsPath, main);
        Backup().AddFile("HomeDomain", std::string(kSmsPath) + "-wal", wal);
    }
};

// Chat 1 is one-to-one with handle 1; chat 2 is a group of handles 1 and 2
// where the owner writes too; chat 3 has no messages.
const char kRows[] =
    "INSERT INTO handle (ROWID,id,country,service,uncanonicalized_id) VALUES "
    "(1,'+15550001','us','SMS','5550001'),(2,'a@b.c','us','iMessage',NULL);"
    "INSERT INTO chat (ROWID,guid,chat_identifier,display_name) VALUES "
    "(1,'c1','+15550001',NULL),(2,'c2','chat42',''),(3,'c3','+15550009',NULL);"
    "INSERT INTO chat_handle_join VALUES (1,1),(2,1),(2,2);"
    "INSERT INTO message (ROWID,guid,text,handle_id,date,is_from_me,service) VALUES "
    "(1,'m1','Hi \"there\"',1,412345678,1,'SMS'),"
    "(2,'m2','later',1,412345999,0,'SMS'),"
    "(3,'m3','from group',2,412345700,0,'iMessage'),"
    "(4,'m4','mine to the group',0,412345600,1,'iMessage'),"
    "(5,'m5','in no chat',1,412345800,0,'SMS');"
    "INSERT INTO chat_message_join (chat_id,message_id) VALUES (1,2),(1,1),(2,3),(2,4);";

// Compares the entire array, so key order, missing keys and message order all count. Message 5 has
// a handle but no join row and must not appear. The join lists message 2 before message 1, yet
// 412345678 comes before 412345999, so m1 is expected first; likewise m4 at 412345600 precedes m3
// at 412345700.
TEST_F(MessagesTest, ConversationsThroughTheirJoinInTimeOrder)
{
    AddMessages(test::kSmsSchema, kRows);
    // Three differences between the chats matter here. Only the received message of the group has
    // a sender, since in chat 1 the other side is already known. The owner's m4 has handle 0 and
    // therefore an empty country, while m1, also the owner's, takes "us" from handle 1. Chat 3 has
    // no messages and omits the "message" key instead of giving an empty array. The empty display
    // name of chat 2 counts as none, so the members' names are joined.
    const std::string expected =
        R"([{"id":1,"phone":"+15550001","another":"Ola","message":[)"
        R"({"country":"us","service":"SMS","text":"Hi \"there\"","date":"2014-01-25 12:27:58","type":1,"guid":"m1"},)"
        R"({"country":"us","service":"SMS","text":"later","date":"2014-01-25 12:33:19","type":0,"guid":"m2"}]},)"
        R"({"id":2,"phone":"+15550001, a@b.c","another":"Ola, Pia","message":[)"
        R"({"country":"","service":"iMessage","text":"mine to the group","date":"2014-01-25 12:26:40","type":1,)"
        R"("guid":"m4"},)"
        R"({"country":"us","service":"iMessage","text":"from group","date":"2014-01-25 12:28:20","type":0,)"
        R"("sender":"Pia","guid":"m3"}]},)"
        R"({"id":3,"phone":"+15550009","another":""}])";
    EXPECT_EQ(Scan(KIND_MESSAGES), expected);
    EXPECT_EQ(Scan(KIND_MESSAGES), expected); // read again, nothing doubled
}

// One SQL statement that alters kRows, without its semicolon, and the texts the JSON must then
// contain.
struct NamingCase {
    const char *change, *phone, *another, *sender; // sender: of the group's received message
};

class MessageNamingTest : public MessagesTest, public testing::WithParamInterface<NamingCase> {};

TEST_P(MessageNamingTest, GroupNamesAndOneToOneAddresses)
{
    // The change runs after the rows exist, in the same script, so an UPDATE finds them. The
    // semicolon that NamingCase leaves out is added here.
    AddMessages(test::kSmsSchema, std::string(kRows) + GetParam().change + ";");
    const std::string json = Scan(KIND_MESSAGES);
    EXPECT_NE(json.find(std::string(R"("phone":")") + GetParam().phone + R"(","another":")" + GetParam().another +
                        "\""),
              std::string::npos)
        << json;
    // This fragment runs from the text through to the sender, so it can match only the received
    // group message, whichever chat the change touched.
    EXPECT_NE(json.find(std::string(R"("text":"from group","date":"2014-01-25 12:28:20","type":0,"sender":")") +
                        GetParam().sender + "\","),
              std::string::npos)
        << json;
}

// The first case shows that a display name replaces the joined member names but leaves phone and
// sender alone. In the second, handle 2 gets a number no contact has, so the address stands in for
// the name in both places. In the third, chat 1 loses its identifier and its phone falls back to
// the handle's uncanonicalized_id, 5550001, rather than its id, +15550001.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageNamingTest,
    testing::Values(
        NamingCase{"UPDATE chat SET display_name='Weekend trip' WHERE ROWID=2", "+15550001, a@b.c", "Weekend trip",
                   "Pia"},
        NamingCase{"UPDATE handle SET id='+15550002' WHERE ROWID=2", "+15550001, +15550002", "Ola, +15550002",
                   "+15550002"}, // no contact: the address
        NamingCase{"UPDATE chat SET chat_identifier=NULL WHERE ROWID=1", "5550001", "Ola", "Pia"}));

// Covers rows whose text column is NULL or empty and whose words sit in attributedBody. Dates come
// in two units: m1 has 700000000000000000, in nanoseconds, and m2 has 700000001, in seconds, and
// they must come out one second apart, at 20:26:40 and 20:26:41. Rows with an associated type of
// 2000 or 3001 are reactions, and a row with date_retracted set gets a fixed text.
TEST_F(MessagesTest, ModernRowsTextDatesTapbacksAndUnsent)
{
    // 300 characters no longer fit the one-byte length of the encoded text, so this row also takes
    // the decoder through the longer form.
    const std::string longText(300, 'x');
    AddMessages(test::kSmsSchemaModern,
                "INSERT INTO handle (ROWID,id,service) VALUES (1,'+15550001','iMessage');"
                "INSERT INTO chat (ROWID,guid,chat_identifier) VALUES (1,'c1','+15550001');"
                "INSERT INTO chat_handle_join VALUES (1,1);"
                "INSERT INTO message (ROWID,guid,text,attributedBody,handle_id,date,is_from_me,service,"
                "associated_message_type,date_retracted) VALUES "
                "(1,'m1',NULL," + test::SqlBlob(test::AttributedBody("Fraktur 𝔄𝔟𝔠 ￼")) +
                    ",1,700000000000000000,0,'iMessage',0,0),"
                "(2,'m2',''," + test::SqlBlob(test::AttributedBody(longText)) + ",1,700000001,1,'iMessage',0,0),"
                "(3,'m3','Loved “hi”',NULL,1,700000002000000000,0,'iMessage',2000,0),"
                "(4,'m4',NULL,NULL,1,700000003000000000,1,'iMessage',0,700000004000000000),"
                "(5,'m5',NULL," + test::SqlBlob(test::AttributedBody("cut").substr(0, 80)) +
                    ",1,700000005000000000,0,'iMessage',3001,0),"
                "(6,'m6',NULL,X'0102',1,700000006000000000,0,'iMessage',0,0);"
                "INSERT INTO chat_message_join (chat_id,message_id) VALUES (1,1),(1,2),(1,3),(1,4),(1,5),(1,6);");
    const std::string json = Scan(KIND_MESSAGES);
    EXPECT_NE(json.find(R"("text":"Fraktur 𝔄𝔟𝔠 ￼","date":"2023-03-08 20:26:40","type":0)"), std::string::npos)
        << json;
    EXPECT_NE(json.find("\"text\":\"" + longText + R"(","date":"2023-03-08 20:26:41","type":1)"), std::string::npos)
        << json;
    EXPECT_EQ(json.find("Loved"), std::string::npos) << "tapbacks are not messages";
    // The x delimiter is needed because the text contains a closing parenthesis followed by a
    // quote, which would end a plain raw string early.
    EXPECT_NE(json.find(R"x("text":"(unsent)","date":"2023-03-08 20:26:43")x"), std::string::npos) << json;
    // The two bytes X'0102' can't be decoded. The message must still be listed with its date and
    // an empty text, so a damaged body doesn't make a row vanish.
    EXPECT_NE(json.find(R"("text":"","date":"2023-03-08 20:26:46")"), std::string::npos) << json;
}

// A group where each thing a modern message can carry happens once.  Dates
// are seconds after 2023-03-08 20:26:40 UTC, in nanoseconds.
std::string Moment(int second)
{
    // The LL suffixes keep the product in 64 bits: 700000000 times 1000000000 is far beyond a
    // 32-bit int. Moment(10) gives "700000010000000000", which is shown as 20:26:50.
    return std::to_string((700000000LL + second) * 1000000000LL);
}

// One message row of chat 1: id, date (seconds after the start), sender
// handle (0: the owner), and the columns it sets besides.
std::string Row(int id, int second, int handle, const std::map<std::string, std::string> &set)
{
    // Column names and values are built side by side and have to stay in step, so every extra
    // column is appended to both within one loop pass.
    std::string names = "ROWID,guid,date,handle_id,is_from_me,service", values;
    // Row(2, 1, 1, ...) starts its values with 2,'m2',700000001000000000,1,0,'iMessage'. The guid
    // is always "m" plus the id, which is what reactions and replies point to, and handle 0 sets
    // is_from_me to 1.
    values = std::to_string(id) + ",'m" + std::to_string(id) + "'," + Moment(second) + "," + std::to_string(handle) +
             "," + (handle == 0 ? "1" : "0") + ",'iMessage'";
    for (const auto &column : set) {
        names += "," + column.first;
        // Values go into the statement as they are: text needs its own SQL quotes, numbers are
        // passed bare.
        values += "," + column.second;
    }
    return "INSERT INTO message (" + names + ") VALUES (" + values + ");"
           "INSERT INTO chat_message_join (chat_id,message_id) VALUES (1," + std::to_string(id) + ");";
}

// One group holds sixteen rows, but they must not become sixteen messages. Rows 2 to 6 are
// reactions to m1 and are folded into it, and row 16 has an item type that yields nothing. The
// seconds differ from row to row, so an expected date also tells which row a fragment came from.
TEST_F(MessagesTest, ReactionsRepliesEditsKindsEffectsAndGroupEvents)
{
    // Three versions are stored but only the first two may be listed as edits, since the last is
    // the message's current text. The time 700000010.5 is expected as 20:26:50, with the half
    // second dropped.
    const std::string edits =
        test::SqlBlob(test::EditHistory({{"First", 700000010.5}, {"Edit 1", 700000020}, {"Edit 2", 700000030}}));
    // The target guid is written in three ways below, "p:0/m1", "bp:m1" and plain "m1", and each
    // must lead to message m1.
    auto reaction = [](const char *text, int type, const char *target) {
        return std::map<std::string, std::string>{{"text", Sql(text)},
                                                  {"associated_message_type", std::to_string(type)},
                                                  {"associated_message_guid", Sql(target)}};
    };
    // Type 2006 takes its kind from a column of its own, so the map is extended after the lambda
    // has filled the common ones. The value carries its own quotes, as Row requires.
    auto emoji = reaction("Reacted 🍕", 2006, "bp:m1");
    emoji["associated_message_emoji"] = "'🍕'";
    // Handle 2 likes m1 in row 3 with type 2001 and takes it back in row 4 with 3001, which is
    // 1000 higher, so no like may remain. Row 2 is a love from handle 1, and stays. Row 5 comes
    // from the owner, and its "by" is therefore empty.
    AddMessages(test::kSmsSchemaModern,
                "INSERT INTO handle (ROWID,id,service,uncanonicalized_id) VALUES (1,'+15550001','iMessage','5550001'),"
                "(2,'a@b.c','iMessage',NULL);"
                "INSERT INTO chat (ROWID,guid,chat_identifier,display_name) VALUES (1,'c1','chat9','Trip');"
                "INSERT INTO chat_handle_join VALUES (1,1),(1,2);" +
                Row(1, 0, 0, {{"text", "'Dinner?'"}}) + Row(2, 1, 1, reaction("Loved “Dinner?”", 2000, "p:0/m1")) +
                Row(3, 2, 2, reaction("Liked “Dinner?”", 2001, "p:0/m1")) +
                Row(4, 3, 2, reaction("Removed a like", 3001, "p:0/m1")) + Row(5, 4, 0, emoji) +
                Row(6, 5, 2, reaction("￼", 1000, "m1")) +
                Row(7, 6, 1, {{"text", "'Yes!'"}, {"thread_originator_guid", "'m1'"}}) +
                Row(8, 7, 0, {{"text", "'Edit 2'"}, {"date_edited", Moment(30)}, {"message_summary_info", edits}}) +
                Row(9, 8, 0, {{"date_retracted", Moment(9)}}) +
                Row(10, 10, 2, {{"item_type", "2"}, {"group_title", "'Paris trip'"}}) +
                Row(11, 11, 0, {{"item_type", "1"}, {"group_action_type", "0"}, {"other_handle", "1"}}) +
                Row(12, 12, 1, {{"text", "'￼'"}, {"is_audio_message", "1"}}) +
                Row(13, 13, 1,
                    {{"text", "'https://example.com/'"},
                     {"balloon_bundle_id", "'com.apple.messages.URLBalloonProvider'"}}) +
                Row(14, 14, 1,
                    {{"balloon_bundle_id", "'com.apple.messages.MSMessageExtensionBalloonPlugin:0000000000:"
                                           "com.apple.Handwriting.HandwritingProvider'"}}) +
                Row(15, 15, 0,
                    {{"text", "'Boom'"}, {"expressive_send_style_id", "'com.apple.MobileSMS.expressivesend.impact'"}}) +
                Row(16, 16, 1, {{"item_type", "6"}}));
    const std::string json = Scan(KIND_MESSAGES);
    // Many fragments end with the closing brace of their message, which also proves that no
    // further key follows. For m1 the reactions array must be complete and in date order: love at
    // 41 seconds, the emoji at 44, the sticker at 45.
    const char *expected[] = {
        R"({"country":"","service":"iMessage","text":"Dinner?","date":"2023-03-08 20:26:40","type":1,"guid":"m1",)"
        R"("reactions":[{"kind":"love","by":"Ola","date":"2023-03-08 20:26:41"},)"
        R"({"kind":"🍕","by":"","date":"2023-03-08 20:26:44"},)"
        R"({"kind":"sticker","by":"Pia","date":"2023-03-08 20:26:45"}]})",
        R"("text":"Yes!","date":"2023-03-08 20:26:46","type":0,"sender":"Ola","guid":"m7","reply_to":"m1"})",
        R"("text":"Edit 2","date":"2023-03-08 20:26:47","type":1,"guid":"m8","edits":[)"
        R"({"text":"First","date":"2023-03-08 20:26:50"},{"text":"Edit 1","date":"2023-03-08 20:27:00"}]})",
        R"x("text":"(unsent)","date":"2023-03-08 20:26:48","type":1,"guid":"m9"})x",
        R"("text":"Pia named the conversation “Paris trip”","date":"2023-03-08 20:26:50","type":0,"sender":"Pia",)"
        R"("guid":"m10","kind":"group event"})",
        R"("text":"You added Ola","date":"2023-03-08 20:26:51","type":1,"guid":"m11","kind":"group event"})",
        R"("text":"￼","date":"2023-03-08 20:26:52","type":0,"sender":"Ola","guid":"m12","kind":"audio message"})",
        R"("text":"https://example.com/","date":"2023-03-08 20:26:53","type":0,"sender":"Ola","guid":"m13",)"
        R"("kind":"link"})",
        R"("text":"Handwriting","date":"2023-03-08 20:26:54","type":0,"sender":"Ola","guid":"m14","kind":"app"})",
        R"("text":"Boom","date":"2023-03-08 20:26:55","type":1,"guid":"m15","effect":"slam"})",
    };
    for (const char *message : expected)
        EXPECT_NE(json.find(message), std::string::npos) << message << "\n in " << json;
    // The quoted guids catch the sticker row and the unknown event even if they were listed with
    // an empty text; the words catch reactions that slip through as ordinary messages.
    for (const char *absent : {"Loved", "Liked", "Removed a like", "Reacted", "\"m6\"", "\"m16\""})
        EXPECT_EQ(json.find(absent), std::string::npos) << absent << ": reactions and unknown events are no messages";
}

// iOS 16 keeps deleted messages for 30 days in their own join: they come
// among their conversation's messages in date order, marked.
TEST_F(MessagesTest, RecentlyDeletedMessagesJoinTheirConversationInDateOrder)
{
    // Messages 2 and 4 have no row in chat_message_join, only in the recoverable one, so that join
    // alone has to bring them in. Chat 2 contains nothing but a deleted message and must still
    // list it.
    AddMessages(test::kSmsSchemaModern,
                "INSERT INTO handle (ROWID,id,service) VALUES (1,'+15550001','iMessage');"
                "INSERT INTO chat (ROWID,guid,chat_identifier) VALUES (1,'c1','+15550001'),(2,'c2','+15550002');"
                "INSERT INTO chat_handle_join VALUES (1,1);" +
                Row(1, 0, 1, {{"text", "'first'"}}) + Row(3, 20, 1, {{"text", "'third'"}}) +
                "INSERT INTO message (ROWID,guid,text,handle_id,date,is_from_me) VALUES "
                "(2,'m2','second',0," + Moment(10) + ",1),(4,'m4','only deleted',0," + Moment(30) + ",1);"
                "INSERT INTO chat_recoverable_message_join (chat_id,message_id,delete_date) VALUES "
                "(1,2," + Moment(60) + "),(2,4," + Moment(90) + ");");
    const std::string json = Scan(KIND_MESSAGES);
    const std::size_t first = json.find(R"("text":"first")"), third = json.find(R"("text":"third")");
    // The message keeps its own date, Moment(10), which decides its place between 0 and 20
    // seconds. The time of deletion, Moment(60), is given separately as 20:27:40.
    const std::size_t second = json.find(R"("text":"second","date":"2023-03-08 20:26:50","type":1,"guid":"m2",)"
                                         R"("deleted":"recently","deleted_date":"2023-03-08 20:27:40"})");
    // A failed find returns npos, the largest value of its type. Checking the last position
    // against npos therefore covers the whole chain: if an earlier fragment were missing, the
    // comparison after it would fail.
    EXPECT_TRUE(first < second && second < third && third != std::string::npos) << json;
    EXPECT_NE(json.find(R"({"id":2,"phone":"+15550002","another":"","message":[{"country":"","service":"",)"
                        R"("text":"only deleted")"),
              std::string::npos)
        << json;
    // An ordinary message must not pick up the mark of the deleted one that follows it.
    EXPECT_EQ(json.find(R"("first","date":"2023-03-08 20:26:40","type":0,"guid":"m1","deleted")"), std::string::npos);
}

// A message of the modern schema: from the owner when handle is 0.
std::string ModernMessage(int id, int second, int handle, const char *text)
{
    return "INSERT INTO message (ROWID,guid,text,handle_id,date,is_from_me,service) VALUES (" + std::to_string(id) +
           ",'m" + std::to_string(id) + "','" + text + "'," + std::to_string(handle) + "," + Moment(second) + "," +
           (handle == 0 ? "1" : "0") + ",'iMessage');";
}

std::string JoinRow(int chat, int id, int second)
{
    return "INSERT INTO chat_message_join VALUES (" + std::to_string(chat) + "," + std::to_string(id) + "," +
           Moment(second) + ");";
}

// Rows deleted from sms.db that an older page in the -wal still holds come
// back into their conversations only when asked for: through their join row
// when it can be carved too, else the one-to-one conversation of their
// handle, else a conversation of their own.
TEST_F(MessagesTest, RecoveredMessagesJoinTheirConversationsWhenAskedFor)
{
    const std::string rows =
        "INSERT INTO handle (ROWID,id,service) VALUES (1,'+15550001','iMessage'),(2,'+15550002','iMessage');"
        "INSERT INTO chat (ROWID,guid,chat_identifier,display_name) VALUES (1,'c1','+15550001',NULL),(2,'c2','g','Team');"
        "INSERT INTO chat_handle_join VALUES (1,1),(2,1),(2,2);" +
        ModernMessage(1, 0, 1, "kept") + JoinRow(1, 1, 0) + ModernMessage(2, 10, 1, "deleted, by handle") + JoinRow(1, 2, 10) +
        ModernMessage(3, 20, 0, "kept too") + JoinRow(1, 3, 20) + ModernMessage(4, 5, 0, "to the team") + JoinRow(2, 4, 5) +
        ModernMessage(5, 15, 0, "deleted, by join") + JoinRow(2, 5, 15) + ModernMessage(6, 30, 0, "deleted, in no chat");
    AddMessagesWithWal(rows, "DELETE FROM message WHERE ROWID IN (2,5,6);"
                             "DELETE FROM chat_message_join WHERE message_id IN (2,5);"
                             "UPDATE message SET is_read = 1 WHERE ROWID = 1;");
    EXPECT_EQ(Scan(KIND_MESSAGES).find("deleted"), std::string::npos) << "only Recently Deleted by default";
    Entry()->deletedItems = BR_DELETED_ALL;
    const std::string json = Scan(KIND_MESSAGES);
    const std::string recovered = R"(,"type":0,"guid":"m2","deleted":"recovered"})";
    const std::size_t kept = json.find(R"("text":"kept",)"), second = json.find(recovered),
                      keptToo = json.find(R"("text":"kept too",)"), team = json.find(R"("another":"Team")"),
                      byJoin = json.find(R"("text":"deleted, by join","date":"2023-03-08 20:26:55","type":1,"guid":"m5",)"
                                         R"("deleted":"recovered"})"),
                      lost = json.find(R"({"id":3,"phone":"","another":"Recovered messages","message":[{)"),
                      noChat = json.find(R"("text":"deleted, in no chat",)");
    EXPECT_TRUE(kept < second && second < keptToo && keptToo < team && team < byJoin && byJoin < lost &&
                lost < noChat && noChat != std::string::npos)
        << json;
    EXPECT_EQ(json.find(R"("text":"kept",)", kept + 1), std::string::npos) << "an earlier state of a live row: " << json;
}

// A conversation deleted whole comes back as one of its own, not dropped
// (here both come before the first live one): from its carved chat row (a
// group by its name, its members those who wrote what is left), else from
// its messages' handle.
TEST_F(MessagesTest, AConversationDeletedWholeComesBackAsItsOwn)
{
    const std::string rows =
        "INSERT INTO handle (ROWID,id,service) VALUES (1,'+15550001','iMessage'),(2,'+15550002','iMessage'),"
        "(3,'+15550003','iMessage');"
        "INSERT INTO chat (ROWID,guid,chat_identifier,display_name) VALUES (4,'c1','+15550001',NULL),"
        "(2,'c2','chat8812','Trip'),(3,'c3','+15550003',NULL);"
        "INSERT INTO chat_handle_join VALUES (4,1),(2,1),(2,2),(3,3);" +
        ModernMessage(1, 0, 1, "kept") + JoinRow(4, 1, 0) + ModernMessage(2, 10, 2, "to the trip") + JoinRow(2, 2, 10) +
        ModernMessage(3, 20, 1, "trip again") + JoinRow(2, 3, 20) + ModernMessage(4, 30, 3, "gone with its chat") + JoinRow(3, 4, 30) +
        ModernMessage(5, 40, 3, "and this one") + JoinRow(3, 5, 40) + ModernMessage(6, 50, 2, "in no conversation");
    AddMessagesWithWal(rows, "DELETE FROM chat_message_join WHERE chat_id IN (2,3);"
                             "DELETE FROM chat_handle_join WHERE chat_id IN (2,3);DELETE FROM chat WHERE ROWID IN (2,3);"
                             "DELETE FROM message WHERE ROWID > 1;");
    Entry()->deletedItems = BR_DELETED_ALL;
    const std::string json = Scan(KIND_MESSAGES);
    const std::size_t trip = json.find(R"({"id":2,"phone":"+15550001, +15550002","another":"Trip","message":[)"),
                      toTrip = json.find(R"("text":"to the trip",)"), again = json.find(R"("text":"trip again",)"),
                      third = json.find(R"({"id":3,"phone":"+15550003","another":"","message":[)"),
                      gone = json.find(R"("text":"gone with its chat",)"), also = json.find(R"("text":"and this one",)");
    EXPECT_TRUE(trip < toTrip && toTrip < again && again < third && third < gone && gone < also &&
                also != std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("another":"Recovered messages","message":[{"country":"","service":"iMessage",)"
                        R"("text":"in no conversation","date":"2023-03-08 20:27:30","type":0,"sender":"+15550002",)"),
              std::string::npos)
        << "the conversation that none claims names who wrote each: " << json;
    // In the group each message names who wrote it; in a one-to-one conversation none does.
    EXPECT_NE(json.find(R"("sender":"+15550002","guid":"m2")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("sender":"+15550001","guid":"m3")"), std::string::npos) << json;
    EXPECT_EQ(json.find(R"("sender":"+15550003")"), std::string::npos) << json;
}

// A recovered group message goes to its group by the room its row names,
// never to its sender's one-to-one conversation.
TEST_F(MessagesTest, ARecoveredGroupMessageGoesToItsGroup)
{
    const std::string rows =
        "INSERT INTO handle (ROWID,id,service) VALUES (1,'+15550001','iMessage'),(2,'+15550002','iMessage');"
        "INSERT INTO chat (ROWID,guid,chat_identifier,display_name) VALUES (1,'c1','+15550002',NULL),"
        "(2,'c2','chat8812','Team');"
        "INSERT INTO chat_handle_join VALUES (1,2),(2,1),(2,2);" +
        ModernMessage(1, 0, 2, "one to one") + JoinRow(1, 1, 0) + ModernMessage(2, 5, 1, "in the team") + JoinRow(2, 2, 5) +
        "INSERT INTO message (ROWID,guid,text,handle_id,date,is_from_me,service,cache_roomnames) VALUES "
        "(3,'m3','to the team',2," + Moment(10) + ",0,'iMessage','chat8812');" + JoinRow(2, 3, 10);
    AddMessagesWithWal(rows, "DELETE FROM message WHERE ROWID = 3;DELETE FROM chat_message_join WHERE message_id = 3;");
    Entry()->deletedItems = BR_DELETED_ALL;
    const std::string json = Scan(KIND_MESSAGES);
    const std::size_t team = json.find(R"("another":"Team")"),
                      recovered = json.find(R"("text":"to the team","date":"2023-03-08 20:26:50","type":0,)"
                                            R"("sender":"+15550002","guid":"m3","deleted":"recovered"})");
    EXPECT_TRUE(team != std::string::npos && recovered != std::string::npos && team < recovered) << json;
}

// A message whose end was lost with its overflow pages comes back partly,
// with no date and no side where they could not be read: never the epoch,
// never "received".
TEST_F(MessagesTest, APartlyRecoveredMessageHasNoMadeUpDateOrSide)
{
    const std::string longText(9000, 'x');
    std::string rows = "INSERT INTO handle (ROWID,id,service) VALUES (1,'+15550001','iMessage');"
                       "INSERT INTO chat (ROWID,guid,chat_identifier) VALUES (1,'c1','+15550001');"
                       "INSERT INTO chat_handle_join VALUES (1,1);";
    for (int id = 1; id <= 20; ++id)
        rows += ModernMessage(id, id, 1, id == 11 || id == 12 ? longText.c_str() : "short") + JoinRow(1, id, id);
    AddMessages((std::string("PRAGMA secure_delete=OFF;") + test::kSmsSchemaModern).c_str(),
                rows + "DELETE FROM message WHERE ROWID IN (11,12);DELETE FROM chat_message_join WHERE message_id IN (11,12);");
    Entry()->deletedItems = BR_DELETED_ALL;
    const std::string json = Scan(KIND_MESSAGES);
    const std::size_t partly = json.find(R"("recovered":"partly")");
    ASSERT_NE(partly, std::string::npos) << json.substr(0, 400);
    const std::size_t begin = json.rfind("{\"country\"", partly);
    const std::string message = json.substr(begin, partly - begin);
    EXPECT_NE(message.find(R"("date":"")"), std::string::npos) << message.substr(0, 200) << "..." << message.substr(message.size() - 200);
    EXPECT_EQ(message.find(R"("type")"), std::string::npos) << "its side was lost with its end";
    const std::string csv = test::Cli("scan --deleted all --format csv " + test::Quote(Entry()->folderPath) + " messages").out;
    EXPECT_NE(csv.find(R"x(,"(Deleted, partly recovered)",)x"), std::string::npos) << csv.substr(0, 300);
    EXPECT_EQ(json.find("2001-01-01"), std::string::npos);
    EXPECT_NE(json.find(R"("text":"short","date":"2023-03-08 20:26:41")"), std::string::npos) << "live dates stay";
}

// A message deleted with its attachment keeps it: the join and attachment
// rows the file still holds name it (its file is gone with it: no path).
TEST_F(MessagesTest, ARecoveredMessageKeepsItsAttachment)
{
    std::string rows = "INSERT INTO handle (ROWID,id,service) VALUES (1,'+15550001','iMessage');"
                       "INSERT INTO chat (ROWID,guid,chat_identifier) VALUES (1,'c1','+15550001');"
                       "INSERT INTO chat_handle_join VALUES (1,1);";
    for (int n = 1; n <= 20; ++n) {
        const std::string id = std::to_string(40000 + n);
        rows += "INSERT INTO message (ROWID,guid,text,handle_id,date,service,cache_has_attachments) VALUES (" + id +
                ",'message-guid-" + id + "','text " + std::to_string(n) + "',1," + Moment(n) + ",'iMessage'," +
                (n == 12 ? "1" : "0") + ");" + JoinRow(1, 40000 + n, n);
    }
    rows += "INSERT INTO attachment (ROWID,guid,original_guid,filename,mime_type,transfer_name,total_bytes) VALUES "
            "(50012,'attachment-guid-50012','o50012','~/Library/SMS/Attachments/0c/12/G12/IMG_0012.HEIC',"
            "'image/heic','IMG_0012.HEIC',123456);INSERT INTO message_attachment_join VALUES (40012,50012);";
    AddMessagesWithWal(rows, "DELETE FROM message_attachment_join WHERE message_id = 40012;DELETE FROM attachment;"
                             "DELETE FROM chat_message_join WHERE message_id = 40012;DELETE FROM message WHERE ROWID = 40012;");
    Entry()->deletedItems = BR_DELETED_ALL;
    const std::string json = Scan(KIND_MESSAGES);
    EXPECT_NE(json.find(R"("text":"text 12","date":"2023-03-08 20:26:52","type":0,"attachments":[{"name":"IMG_0012.HEIC",)"
                        R"("mime":"image/heic","path":"","size":123456}],"guid":"message-guid-40012","deleted":"recovered"})"),
              std::string::npos)
        << json;
}

// Attachments in both catalogue formats: found by their device path in any
// of its spellings, named by transfer_name or their file, a folder left out.
class AttachmentTest : public MessagesTest, public testing::WithParamInterface<test::Layout> {
protected:
    AttachmentTest() : MessagesTest(GetParam()) {}
};

// The first message has two attachments whose details come from different places. The picture is
// in the backup, so its size is the 5 stored bytes although total_bytes says 0. The report isn't,
// so its path is empty, its size is the 2048 of the database, and its name, with transfer_name
// NULL, is the last part of the filename.
TEST_P(AttachmentTest, MessagesListTheirAttachmentsWithTheStoredFiles)
{
    const std::string picture = "Library/SMS/Attachments/9e/14/G1/IMG_0066.HEIC";
    Backup().AddFile("MediaDomain", picture, "heic!");
    test::CatalogueRecord folder = test::RecordOf("MediaDomain", "Library/SMS/Attachments/cc/dd/G3");
    // 0x41ED is octal 040755, the mode of a directory. It marks the record as a folder, so the
    // third attachment must be dropped.
    folder.mode = 0x41ED;
    Backup().AddRecord(folder);
    AddMessages(test::kSmsSchemaModern,
                "INSERT INTO handle (ROWID,id,service) VALUES (1,'+15550001','iMessage');"
                "INSERT INTO chat (ROWID,guid,chat_identifier) VALUES (1,'c1','+15550001');"
                "INSERT INTO message (ROWID,guid,text,handle_id,date,is_from_me) VALUES "
                "(1,'m1','￼￼',1,700000000000000000,0),(2,'m2','a folder',1,700000001000000000,1),"
                "(3,'m3','plain',1,700000002000000000,0);"
                "INSERT INTO chat_message_join (chat_id,message_id) VALUES (1,1),(1,2),(1,3);"
                "INSERT INTO attachment (ROWID,guid,original_guid,filename,mime_type,transfer_name,total_bytes) VALUES "
                "(1,'a1','o1','~/" + picture + "','image/heic','IMG_0066.HEIC',0),"
                "(2,'a2','o2','/private/var/mobile/Library/SMS/Attachments/aa/bb/G2/Report.pdf',"
                "'application/pdf',NULL,2048),"
                "(3,'a3','o3','~/Library/SMS/Attachments/cc/dd/G3','',NULL,0);"
                "INSERT INTO message_attachment_join VALUES (1,1),(1,2),(2,3);");
    const std::string json = Scan(KIND_MESSAGES);
    EXPECT_NE(json.find(R"("type":0,"attachments":[{"name":"IMG_0066.HEIC","mime":"image/heic","path":")" +
                        Backup().StoredPathOf("MediaDomain", picture) +
                        R"(","size":5},{"name":"Report.pdf","mime":"application/pdf","path":"","size":2048}],"guid":"m1"})"),
              std::string::npos)
        << json;
    // The guid follows the type directly, so the message whose only attachment was a folder has no
    // "attachments" key, not even an empty array.
    EXPECT_NE(json.find(R"("text":"a folder","date":"2023-03-08 20:26:41","type":1,"guid":"m2"})"), std::string::npos)
        << "a folder is no attachment: " << json;
    EXPECT_NE(json.find(R"("text":"plain","date":"2023-03-08 20:26:42","type":0,"guid":"m3"})"), std::string::npos)
        << json;
}

INSTANTIATE_TEST_SUITE_P(BothCatalogues, AttachmentTest, testing::Values(test::Layout::Mbdb, test::Layout::ManifestDb),
                         [](const testing::TestParamInfo<test::Layout> &info) {
                             // Test names may contain only letters, digits and underscores, so
                             // each layout gets a plain word instead of its printed value.
                             return info.param == test::Layout::Mbdb ? std::string("Mbdb") : std::string("ManifestDb");
                         });

// A key is the number in international form, so two spellings are equal exactly when their keys
// are. The region supplies the country code for national forms: for SE, 070-123 45 67 loses its
// leading 0 and gains +46. Text that isn't a phone number gives an empty key, which means no key
// rather than a match.
TEST(NumberMatcher, OneNumberInEveryFormHasOneKey)
{
    const br::NumberMatcher us("US");
    for (const char *form : {"+1 (555) 010-9999", "555-010-9999", "+15550109999", "(555) 0109999"})
        EXPECT_EQ(us.Key(form), "+15550109999") << form;
    EXPECT_EQ(br::NumberMatcher("SE").Key("070-123 45 67"), "+46701234567");
    EXPECT_EQ(us.Key("ola@example.com"), "");
    EXPECT_EQ(us.Key("Ola"), "");
    // Even a number that already has its country code gets no key without a valid region.
    for (const char *region : {"", "XX", "usa"})
        EXPECT_EQ(br::NumberMatcher(region).Key("+15550109999"), "") << "no region, no keys: " << region;
}

// The region comes from the calls, else the device's own number; names are
// then found by number in any form, and e-mail addresses in any case, after
// the exact text.
TEST_F(MessagesTest, NamesByNumberInAnyFormAndByAddressInAnyCase)
{
    const std::string chats =
        "INSERT INTO handle (ROWID,id,service) VALUES (1,'+15550109999','SMS'),(2,'pia@example.com','iMessage'),"
        "(3,'+15550100000','SMS');"
        "INSERT INTO chat (ROWID,guid,chat_identifier) VALUES (1,'c1','+15550109999'),(2,'c2','pia@example.com'),"
        "(3,'c3','+15550100000');"
        "INSERT INTO chat_handle_join VALUES (1,1),(2,2),(3,3);";
    // Added directly rather than through AddMessages, because this test needs contacts of its own.
    AddDatabase("HomeDomain", kSmsPath, std::string(test::kSmsSchema) + chats);
    // Under the US region, Ola's 555-010-0000 and Exact's +15550100000 give the same key, so
    // handle 3 could match either. Exact must win because its text equals the handle's id.
    AddDatabase("HomeDomain", kAddressBookPath,
                std::string(test::kAddressBookSchema) +
                    "INSERT INTO ABPerson (ROWID,First) VALUES (4,'Ola'),(5,'Pia'),(6,'Exact');"
                    "INSERT INTO ABMultiValue (record_id,value) VALUES (4,'(555) 010-9999'),(5,'Pia@Example.com'),"
                    "(6,'+15550100000'),(4,'555-010-0000');");
    // Two calls carry "us" and one "se"; the region has to come out as US, or Ola's (555) 010-9999
    // would not match +15550109999.
    AddDatabase("HomeDomain", "Library/CallHistoryDB/CallHistory.storedata",
                std::string(test::kCallRecordSchema) +
                    "INSERT INTO ZCALLRECORD (Z_PK,ZADDRESS,ZISO_COUNTRY_CODE) VALUES (1,'1','us'),(2,'2','us'),"
                    "(3,'3','se');");
    const std::string json = Scan(KIND_MESSAGES);
    EXPECT_NE(json.find(R"("phone":"+15550109999","another":"Ola")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("phone":"pia@example.com","another":"Pia")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("phone":"+15550100000","another":"Exact")"), std::string::npos)
        << "the exact text comes first: " << json;
}

// There is no call history here, so the +46 of the owner's number has to supply the region. Only
// then does the contact's 070-123 45 67 become +46701234567, the chat's identifier. The chat has
// no joined handle either, so the name must be found from that identifier.
TEST_F(MessagesTest, WithoutCallsTheOwnNumberGivesTheRegion)
{
    Backup().WriteRaw("Info.plist", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                                    "<key>Phone Number</key><string>+46 70 111 22 33</string></dict></plist>");
    AddDatabase("HomeDomain", kSmsPath,
                std::string(test::kSmsSchema) +
                    "INSERT INTO handle (ROWID,id,service) VALUES (1,'+46701234567','SMS');"
                    "INSERT INTO chat (ROWID,guid,chat_identifier) VALUES (1,'c1','+46701234567');");
    AddDatabase("HomeDomain", kAddressBookPath,
                std::string(test::kAddressBookSchema) + "INSERT INTO ABPerson (ROWID,First) VALUES (4,'Anna');"
                                                        "INSERT INTO ABMultiValue (record_id,value) VALUES "
                                                        "(4,'070-123 45 67');");
    EXPECT_NE(Scan(KIND_MESSAGES).find(R"("another":"Anna")"), std::string::npos);
}

// A backup without the message database gives an empty array, not an error.
TEST_F(MessagesTest, MissingOrBrokenDatabaseGivesEmptyArray)
{
    EXPECT_EQ(Scan(KIND_MESSAGES), "[]");
}

// The chat table has a row but lacks the other columns, and the message tables don't exist. The
// result must be an empty array, not a conversation without its messages.
TEST_F(MessagesTest, FailingMessageQueryReturnsNoConversations)
{
    AddDatabase("HomeDomain", kSmsPath, "CREATE TABLE chat (ROWID INTEGER PRIMARY KEY);"
                                        "INSERT INTO chat VALUES (1);");
    EXPECT_EQ(Scan(KIND_MESSAGES), "[]");
}

// Returns all versions but the last, oldest first, with their dates unrounded. A history with a
// single version has nothing earlier, and a shortened, bare or empty blob gives the same empty
// list, so callers can't tell damage from no edits.
TEST(EditHistory, EarlierVersionsOrNothing)
{
    const std::string history = test::EditHistory({{"one", 1.5}, {"two", 2}, {"three", 3}});
    const std::vector<br::EarlierVersion> earlier = br::EarlierVersions(history);
    ASSERT_EQ(earlier.size(), 2u);
    EXPECT_EQ(earlier[0].text, "one");
    EXPECT_EQ(earlier[0].date, 1.5);
    EXPECT_EQ(earlier[1].text, "two");
    for (const std::string &blob : {history.substr(0, history.size() - 20), std::string("bplist00"),
                                    test::EditHistory({{"only", 1}}), std::string()})
        EXPECT_TRUE(br::EarlierVersions(blob).empty()) << blob.size();
}

// The text's length is stored in one of three sizes, and the cases of 6, 157 and 70000 characters
// each need a different one. Damaged input must give an empty string and never a partial text: the
// blob cut after "Tes" yields nothing.
TEST(AttributedBody, PlainTextOrNothing)
{
    // Also serves as a ruler: the position of "Test 3" in it is where text starts after a one-byte
    // length. Cutting the 300-character blob there ends it inside its longer length field. The
    // wrong signature replaces exactly 13 bytes, so everything after it stays in place.
    const std::string whole = test::AttributedBody("Test 3");
    struct Case {
        const char *name;
        std::string blob, text;
    } cases[] = {
        {"one-byte length", whole, "Test 3"},
        {"two-byte length", test::AttributedBody(std::string(157, 'a')), std::string(157, 'a')},
        {"four-byte length", test::AttributedBody(std::string(70000, 'b')), std::string(70000, 'b')},
        {"4-byte UTF-8", test::AttributedBody("😀 𝔄"), "😀 𝔄"},
        {"empty", test::AttributedBody(""), ""},
        {"placeholders", test::AttributedBody("\xEF\xBF\xBCtest 1\xEF\xBF\xBC"), "\xEF\xBF\xBCtest 1\xEF\xBF\xBC"},
        {"cut inside the text", whole.substr(0, whole.find("Test 3") + 3), ""},
        {"cut inside the length", test::AttributedBody(std::string(300, 'c')).substr(0, whole.find("Test 3")), ""},
        {"wrong signature", "\x04\x0bstreamtypeX" + whole.substr(13), ""},
        {"no string class", whole.substr(0, 60), ""},
        {"nothing", "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(br::AttributedBodyText(c.blob), c.text) << c.name;
}

} // namespace

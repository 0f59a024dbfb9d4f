// WhatsApp's ChatStorage.sqlite as its Core Data store keeps it: a
// one-to-one chat and a group interleaved in time, every kind of message,
// names in WhatsApp's order, reactions, replies, media the backup holds and
// lacks, rows only in the -wal, a deleted message carved back, and WhatsApp
// Business beside WhatsApp.
#include <gtest/gtest.h>

#include "support/cli_run.h"
#include "support/scan_fixture.h"
#include "support/whatsapp_rows.h"

namespace {

const char kDomain[] = "AppDomainGroup-group.net.whatsapp.WhatsApp.shared";
const char kBusiness[] = "AppDomainGroup-group.net.whatsapp.WhatsAppSMB.shared";
const char kAnna[] = "46701110001@s.whatsapp.net", kBen[] = "46702220002@s.whatsapp.net",
           kCara[] = "46703330003@s.whatsapp.net", kGroup[] = "120363000000000001@g.us";

const char kPhoto[] = "Media/46701110001@s.whatsapp.net/a/b/photo1.jpg";
const char kVoice[] = "Media/46701110001@s.whatsapp.net/c/d/voice.opus";

std::string ChatStorageRows()
{
    std::string sql = test::kChatStorageSchema;
    sql += "INSERT INTO ZWACHATSESSION (Z_PK,Z_ENT,Z_OPT,ZCONTACTJID,ZPARTNERNAME,ZSESSIONTYPE,ZARCHIVED) VALUES "
           "(1,1,1,'" + std::string(kAnna) + "','Anna W',0,0),(2,1,1,'" + kGroup + "','Trip',1,0),"
           "(3,1,1,'status@broadcast',NULL,3,1);"
           "INSERT INTO ZWAGROUPMEMBER (Z_PK,Z_ENT,Z_OPT,ZCHATSESSION,ZMEMBERJID,ZCONTACTNAME,ZFIRSTNAME,ZISADMIN) VALUES "
           "(1,7,1,2,'" + kAnna + "',NULL,NULL,0),(2,7,1,2,'" + kBen + "',NULL,NULL,0),"
           "(3,7,1,2,'" + kCara + "','Cara C','Cara',1);"
           "INSERT INTO ZWAPROFILEPUSHNAME (Z_PK,Z_ENT,Z_OPT,ZJID,ZPUSHNAME) VALUES (1,15,1,'" + kBen + "','Benny');";
    const test::WaRow rows[] = {
        {11, 1, 0, 0, 99, ""},                  // a type this reader does not know, first by ZSORT
        {1, 1, 1, 0, 0, "Hi there"},
        {2, 2, 1, 0, 0, "Welcome", 3, 0, 0, 1}, // Cara, with reactions
        {3, 1, 2, 1, 1, "", 0, 1},              // a picture with its caption as title
        {4, 2, 2, 0, 15, "", 2, 4},             // Ben's sticker, whose file the backup lacks
        {5, 1, 3, 0, 3, "", 0, 2},              // a voice note
        {6, 1, 4, 0, 5, "", 0, 3},              // a location
        {7, 2, 3, 0, 6, ""},                    // a group event naming no one
        {8, 1, 5, 1, 0, "Yes!", 0, 0, 1, 0, "", true}, // a reply by ZPARENTMESSAGE, starred
        {9, 1, 6, 0, 0, "see above", 0, 9},     // a reply whose carrier quotes S3
        {10, 1, 7, 0, 14, ""},                  // "this message was deleted"
        {12, 2, 4, 0, 4, "", 1, 5},             // Anna's two contact cards
        {13, 2, 5, 0, 8, "", 2, 6},             // Ben's document
    };
    for (const test::WaRow &row : rows)
        sql += test::WaMessageSql(row);
    sql += test::WaMediaSql(1, 3, kPhoto, ",ZTITLE,ZVCARDSTRING,ZLATITUDE,ZLONGITUDE", ",'Look','image/jpeg',3024,4032") +
           test::WaMediaSql(2, 5, kVoice, "", "") +
           test::WaMediaSql(3, 6, "", ",ZLATITUDE,ZLONGITUDE,ZTITLE", ",59.329323,18.068581,'Stockholm C'") +
           test::WaMediaSql(4, 4, "Media/120363000000000001@g.us/e/f/sticker.webp", "", "") +
           test::WaMediaSql(5, 12, "", ",ZVCARDNAME", ",'Dan D_$!<VCard-Separator>!$_Eve E'") +
           test::WaMediaSql(6, 13, "Media/120363000000000001@g.us/g/h/doc.pdf", ",ZTITLE,ZFILESIZE", ",'plan.pdf',2048") +
           test::WaMediaSql(9, 9, "", ",ZMETADATA", "," + test::SqlBlob(test::Field(5, "S3")));
    sql += "INSERT INTO ZWAMESSAGEINFO (Z_PK,Z_ENT,Z_OPT,ZMESSAGE,ZRECEIPTINFO) VALUES (1,13,1,2," +
           test::SqlBlob(test::Field(1, "receipts") + test::WaReaction(kGroup, "S2", kBen, "❤️", 700000100) +
                         test::WaReaction(kGroup, "S2", kAnna, "👍", 700000101) + test::WaReaction(kGroup, "S2", kCara, "", 700000102) +
                         test::WaReaction(kGroup, "S2", "", "😂", 700000103)) +
           ");";
    return sql;
}

class WhatsAppTest : public test::ScanFixture {
protected:
    WhatsAppTest() : ScanFixture(test::Layout::ManifestDb)
    {
        auto [main, wal] = test::DatabaseWithWal(
            "PRAGMA secure_delete=OFF;" + ChatStorageRows() +
                test::WaMessageSql({16, 1, 9, 0, 0, "a message later deleted"}),
            // Written after the last checkpoint: a row the -wal alone holds, and the deletion.
            "PRAGMA secure_delete=OFF;" + test::WaMessageSql({15, 2, 6, 0, 0, "hello from a stranger", 0, 0, 0, 0, "Zed"}) +
                "DELETE FROM ZWAMESSAGE WHERE Z_PK = 16;");
        Backup().AddFile(kDomain, "ChatStorage.sqlite", main);
        Backup().AddFile(kDomain, "ChatStorage.sqlite-wal", wal);
        Backup().AddFile(kDomain, std::string("Message/") + kPhoto, "jpeg!");
        Backup().AddFile(kDomain, std::string("Message/") + kVoice, "OggS");
        AddDatabase(kBusiness, "ChatStorage.sqlite",
                    std::string(test::kChatStorageSchema) +
                        "INSERT INTO ZWACHATSESSION (Z_PK,Z_ENT,Z_OPT,ZCONTACTJID,ZPARTNERNAME) VALUES "
                        "(1,1,1,'46709990009@s.whatsapp.net','Shop');" +
                        test::WaMessageSql({1, 1, 1, 0, 0, "Your order is ready"}));
        // A video call the phone's own history lists too (CallKit), and a missed one it does not.
        AddDatabase(kDomain, "CallHistory.sqlite",
                    std::string(test::kWhatsAppCallsSchema) +
                        "INSERT INTO ZWAAGGREGATECALLEVENT (Z_PK,Z_ENT,Z_OPT,ZINCOMING,ZMISSED,ZVIDEO) VALUES "
                        "(1,2,1,1,0,1),(2,2,1,1,1,0);"
                        "INSERT INTO ZWACDCALLEVENT (Z_PK,Z_ENT,Z_OPT,ZOUTCOME,Z1CALLEVENTS,ZDATE,ZDURATION) VALUES "
                        "(1,1,1,0,1,700000200.3,65.4),(2,1,1,1,2,700000300.0,0);"
                        "INSERT INTO ZWACDCALLEVENTPARTICIPANT (Z_PK,Z_ENT,Z_OPT,Z1PARTICIPANTS,ZJIDSTRING) VALUES "
                        "(1,3,1,1,'" + std::string(kAnna) + "'),(2,3,1,2,'" + kBen + "');");
        AddDatabase("HomeDomain", "Library/CallHistoryDB/CallHistory.storedata",
                    std::string(test::kCallRecordSchema) +
                        "INSERT INTO ZCALLRECORD (Z_PK,ZADDRESS,ZDATE,ZDURATION,ZORIGINATED,ZANSWERED,ZCALLTYPE,"
                        "ZSERVICE_PROVIDER) VALUES (1,'+46701110001',700000201.0,65.0,0,1,1,'net.whatsapp.WhatsApp');");
        AddDatabase("HomeDomain", "Library/AddressBook/AddressBook.sqlitedb",
                    std::string(test::kAddressBookSchema) +
                        "INSERT INTO ABPerson (ROWID,First,Last) VALUES (1,'Anna','Lindqvist');"
                        "INSERT INTO ABMultiValue (record_id,property,value) VALUES (1,3,'+46701110001');");
    }
};

TEST_F(WhatsAppTest, ChatsReadAsWhatsAppShowsThem)
{
    const std::string json = Scan(KIND_WHATSAPP);
    const std::string photo = Backup().StoredPathOf(kDomain, std::string("Message/") + kPhoto),
                      voice = Backup().StoredPathOf(kDomain, std::string("Message/") + kVoice);
    const std::vector<std::string> inOrder = {
        R"([{"id":1,"phone":"+46701110001","another":"Anna Lindqvist","app":"WhatsApp","chat":"one-to-one","message":[)",
        R"({"text":"","date":"2023-03-08 20:26:51","type":0,"kind":"unsupported 99","guid":"S11"},)",
        R"({"text":"Hi there","date":"2023-03-08 20:26:41","type":0,"guid":"S1"},)",
        R"({"text":"Look","date":"2023-03-08 20:26:43","type":1,"kind":"picture","attachments":[{"name":"photo1.jpg",)"
        R"("mime":"image/jpeg","path":")" + photo + R"(","size":5}],"guid":"S3"},)",
        R"("kind":"voice note","attachments":[{"name":"voice.opus","mime":"audio/ogg","path":")" + voice +
            R"(","size":4}],"guid":"S5"},)",
        R"({"text":"Stockholm C","date":"2023-03-08 20:26:46","type":0,"kind":"location","location":)"
        R"({"latitude":"59.329323","longitude":"18.068581","name":"Stockholm C"},"guid":"S6"},)",
        R"({"text":"Yes!","date":"2023-03-08 20:26:48","type":1,"reply_to":"S1","guid":"S8","starred":1},)",
        R"({"text":"see above","date":"2023-03-08 20:26:49","type":0,"reply_to":"S3","guid":"S9"},)",
        R"({"text":"This message was deleted","date":"2023-03-08 20:26:50","type":0,"kind":"deleted","guid":"S10"}]},)",
        R"({"id":2,"phone":"120363000000000001@g.us","another":"Trip","app":"WhatsApp","chat":"group","members":[)"
        R"({"phone":"+46701110001","name":"Anna Lindqvist","admin":0},{"phone":"+46702220002","name":"~Benny","admin":0},)"
        R"({"phone":"+46703330003","name":"Cara C","admin":1}],"message":[)",
        R"({"text":"Welcome","date":"2023-03-08 20:26:42","type":0,"sender":"Cara C","guid":"S2","reactions":[)"
        R"({"kind":"reaction","emoji":"❤️","by":"~Benny","date":"2023-03-08 20:28:20"},)"
        R"({"kind":"reaction","emoji":"👍","by":"Anna Lindqvist","date":"2023-03-08 20:28:21"},)"
        R"({"kind":"reaction","emoji":"😂","by":"","date":"2023-03-08 20:28:23"}]},)",
        R"("kind":"sticker","attachments":[{"name":"sticker.webp","mime":"image/webp","path":"","size":0}],)"
        R"("sender":"~Benny","guid":"S4"},)",
        R"({"text":"Group event","date":"2023-03-08 20:26:47","type":0,"kind":"group event","sender":"","guid":"S7"},)",
        R"({"text":"Dan D, Eve E","date":"2023-03-08 20:26:52","type":0,"kind":"contact","sender":"Anna Lindqvist",)",
        R"("kind":"document","attachments":[{"name":"plan.pdf","mime":"application/pdf","path":"","size":2048}],)",
        R"({"text":"hello from a stranger","date":"2023-03-08 20:26:55","type":0,"sender":"~Zed","guid":"S15"}]},)",
        R"({"id":3,"phone":"status@broadcast","another":"","app":"WhatsApp","chat":"status","archived":1,"message":[]},)"
        R"({"id":1,"phone":"+46709990009","another":"Shop","app":"WhatsApp Business","chat":"one-to-one","message":[)",
    };
    std::size_t at = 0;
    for (const std::string &part : inOrder) {
        const std::size_t found = json.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << "\nafter " << at << " in\n" << json;
        at = found + part.size();
    }
    EXPECT_EQ(json.find("a message later deleted"), std::string::npos) << "a default scan carves nothing";
    EXPECT_EQ(json.find("Cara C\",\"emoji"), std::string::npos) << "a withdrawn reaction is none";
}

TEST_F(WhatsAppTest, ADeletedMessageComesBackInItsChat)
{
    Entry()->deletedItems = BR_DELETED_ALL;
    const std::string json = Scan(KIND_WHATSAPP);
    const std::size_t deleted = json.find(R"({"text":"a message later deleted","date":"2023-03-08 20:26:56","type":0,)"
                                          R"("guid":"S16","deleted":"recovered"})");
    ASSERT_NE(deleted, std::string::npos) << json;
    EXPECT_LT(deleted, json.find(R"("id":2,)")) << "in the chat its ZCHATSESSION names";
    const std::string mark = R"("deleted":"recovered")";
    EXPECT_EQ(json.find(mark, json.find(mark) + 1), std::string::npos) << "no live row is given as recovered: " << json;
}

// The tool: the chats as CSV the way Messages' are; a backup whose WhatsApp
// holds no chats says where they are instead.
TEST_F(WhatsAppTest, TheToolWritesTheChatsAsCsvAndSaysWhereMissingOnesAre)
{
    const std::string csv = test::Cli("scan --format csv " + test::Quote(Entry()->folderPath) + " whatsapp").out;
    EXPECT_NE(csv.find("Anna Lindqvist,\"'+46701110001\",2023-03-08 20:26:41,Received,Hi there,"),
              std::string::npos)
        << csv.substr(0, 400);
    EXPECT_NE(csv.find("plan.pdf (not in backup)"), std::string::npos) << csv;

    test::BackupBuilder elsewhere(root.Path(), "elsewhere", test::Layout::ManifestDb);
    elsewhere.AddFile(kDomain, "Library/Preferences/group.net.whatsapp.WhatsApp.shared.plist", "prefs");
    elsewhere.WriteCatalogue();
    const test::CliRun run = test::Cli("scan " + test::Quote(elsewhere.Folder()) + " whatsapp", true);
    EXPECT_NE(run.out.find("WhatsApp is in the backup without its chats"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("null"), std::string::npos) << run.out;
    EXPECT_EQ(test::Cli("scan " + test::Quote(Entry()->folderPath) + " whatsapp", true).out.find("without its chats"),
              std::string::npos);
}

// WhatsApp's calls join the phone's, a call CallKit wrote into both listed once.
TEST_F(WhatsAppTest, CallsJoinThePhonesOnceEach)
{
    const std::string json = Scan(KIND_CALL_HISTORY);
    EXPECT_NE(json.find(R"({"name":"Anna Lindqvist","address":"+46701110001","date":"2023-03-08 20:30:01",)"),
              std::string::npos)
        << json;
    EXPECT_EQ(json.find("2023-03-08 20:30:00"), std::string::npos) << "the WhatsApp side of the same call: " << json;
    EXPECT_NE(json.find(R"({"name":"","address":"+46702220002","date":"2023-03-08 20:31:40","type":"Missed",)"
                        R"("duration":"00:00:00","country_code":"","network_code":"","service":"WhatsApp"})"),
              std::string::npos)
        << json;
}

} // namespace

#include "bench/large_backup.h"

#include <cstdio>
#include <vector>

#include "support/device_schemas.h"
#include "support/manifest_db_writer.h"

namespace bench {
namespace {

// Gives the table n(i) holding 1 to count, as a prefix for one INSERT. A WITH clause lasts for a
// single statement, so each INSERT reading n needs its own. The first row comes before the test,
// so a count of 0 still yields one row.
std::string Series(int count)
{
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<" + std::to_string(count) + ") ";
}

// Pasted into a single-quoted SQL literal, so an apostrophe here would end the literal early.
// Messages take a prefix of 6 to 196 characters, the number and this text together.
const char kWords[] =
    "about the weekend: are we still on for Sunday? I can bring the salad and the blanket, you bring the "
    "lemonade. The forecast says sun until three and then maybe rain, so let us meet at eleven at the gate "
    "by the lake. Tell Anna and Per, and ask whether the children come too; there is room in the car for two "
    "more if anyone needs a lift from the station. Call me when you leave.";

} // namespace

std::string MessagesSql(Generation generation, int messages, int chats)
{
    const bool modern = generation == Generation::Modern;
    const std::string c = std::to_string(chats);
    // A fixed scramble of i: the same backup in every run, no order SQLite's cache could profit from.
    const std::string mix = "((i * 2654435761) % 4294967291)";
    // Runs of three messages in a conversation, chosen with the skew of a
    // phone's: conversation k is picked about as often as 1 / sqrt(k).
    const std::string spread = "((i / 3) * 2654435761 % 4294967291 % 65536)";
    // The spread is at most 65535, so its square stays below 4294967296 and the result lies in 1
    // to chats. With 1000 chats, a spread of 32768 gives 1 + 250 = 251. Multiplying before the
    // integer division keeps the fraction from becoming 0.
    const std::string chat = "1 + " + spread + " * " + spread + " * " + c + " / 4294967296";
    // Seconds to a day between messages, growing; nanoseconds from iOS 11 on.
    const std::string seconds = "(600000000 + i * 60 + " + mix + " % 57)";
    // The scrambled part stays under one second, so it cannot reorder messages, whose seconds rise
    // by at least 60 - 56 = 4.
    const std::string date = modern ? seconds + " * 1000000000 + " + mix + " % 1000000000" : seconds;
    // From a word to a paragraph, most of them short.
    const std::string text = "substr('Message ' || i || ', " + std::string(kWords) + "', 1, 6 + " + mix + " % 40 * (" +
                             mix + " % 40) / 8)";
    // Handle i and chat i share one number and one id, which is why handle_id can serve as chat_id
    // in the last join. That join reads the message table, so it must follow the messages.
    return std::string(modern ? test::kSmsSchemaModern : test::kSmsSchema) + "BEGIN;" + Series(chats) +
           "INSERT INTO handle (ROWID,id,country,service,uncanonicalized_id) "
           "SELECT i,'+1555' || printf('%07d',i),'us','iMessage','555' || printf('%07d',i) FROM n;" +
           Series(chats) +
           "INSERT INTO chat (ROWID,guid,chat_identifier) SELECT i,'c' || i,'+1555' || printf('%07d',i) FROM n;"
           "INSERT INTO chat_handle_join SELECT ROWID,ROWID FROM chat;" +
           Series(messages) +
           "INSERT INTO message (ROWID,guid,text,handle_id,service,date,is_from_me) "
           "SELECT i,'m' || i," + text + "," + chat + ",'iMessage'," + date + "," + mix + " % 3 = 0 FROM n;" +
           (modern ? "INSERT INTO chat_message_join (chat_id,message_id,message_date) SELECT handle_id,ROWID,date "
                     "FROM message;"
                   : "INSERT INTO chat_message_join (chat_id,message_id) SELECT handle_id,ROWID FROM message;") +
           "COMMIT;";
}

std::string WhatsAppSql(int messages, int chats)
{
    const std::string c = std::to_string(chats);
    const std::string mix = "((i * 2654435761) % 4294967291)";
    const std::string spread = "((i / 3) * 2654435761 % 4294967291 % 65536)";
    const std::string chat = "(1 + " + spread + " * " + spread + " * " + c + " / 4294967296)";
    const std::string text = "substr('Message ' || i || ', " + std::string(kWords) + "', 1, 6 + " + mix + " % 40 * (" +
                             mix + " % 40) / 8)";
    const std::string jid = "CASE WHEN i % 5 = 0 THEN '120363' || printf('%012d',i) || '@g.us' "
                            "ELSE '1555' || printf('%07d',i) || '@s.whatsapp.net' END";
    return std::string(test::kChatStorageSchema) + Series(chats) +
           "INSERT INTO ZWACHATSESSION (Z_PK,Z_ENT,Z_OPT,ZCONTACTJID,ZPARTNERNAME,ZSESSIONTYPE) SELECT i,1,1," + jid +
           ",CASE WHEN i % 5 = 0 THEN 'Group ' || i END,i % 5 = 0 FROM n;" + Series(chats * 5) +
           "INSERT INTO ZWAGROUPMEMBER (Z_PK,Z_ENT,Z_OPT,ZCHATSESSION,ZMEMBERJID,ZISADMIN) SELECT i,7,1,"
           "((i - 1) / 5 + 1) * 5,'1555' || printf('%07d',(i * 7) % " + c + " + 1) || '@s.whatsapp.net',i % 5 = 1 "
           "FROM n WHERE ((i - 1) / 5 + 1) * 5 <= " + c + ";" + Series(chats) +
           "INSERT INTO ZWAPROFILEPUSHNAME (Z_PK,Z_ENT,Z_OPT,ZJID,ZPUSHNAME) SELECT i,15,1,'1555' || printf('%07d',i) "
           "|| '@s.whatsapp.net','Push ' || i FROM n WHERE i % 3 = 0;" + Series(messages) +
           "INSERT INTO ZWAMESSAGE (Z_PK,Z_ENT,Z_OPT,ZCHATSESSION,ZSORT,ZISFROMME,ZMESSAGETYPE,ZTEXT,ZGROUPMEMBER,"
           "ZMEDIAITEM,ZSTANZAID,ZMESSAGEDATE) SELECT i,10,1," + chat + ",i," + mix + " % 3 = 0,CASE WHEN i % 20 = 0 "
           "THEN 1 ELSE 0 END,CASE WHEN i % 20 = 0 THEN NULL ELSE " + text + " END,CASE WHEN " + chat +
           " % 5 = 0 AND " + mix + " % 3 != 0 THEN " + chat + " - 4 + i % 5 END,CASE WHEN i % 20 = 0 THEN i "
           "END,'3EB0' || printf('%016X',i),700000000 + i * 7 + " + mix + " % 5 + 0.25 FROM n;" + Series(messages / 20) +
           "INSERT INTO ZWAMEDIAITEM (Z_PK,Z_ENT,Z_OPT,ZMESSAGE,ZMEDIALOCALPATH,ZFILESIZE,ZVCARDSTRING,ZTITLE) "
           "SELECT i * 20,9,1,i * 20,'Media/' || (i * 20) % 97 || '/' || i * 20 || '.jpg',100000 + i,'image/jpeg',"
           "CASE WHEN i % 4 = 0 THEN 'Look at this' END FROM n;";
}

std::string MediaPath(int message)
{
    return "Media/" + std::to_string(message % 97) + "/" + std::to_string(message) + ".jpg";
}

std::string AddressBookSql(int persons, bool typed)
{
    // Person 1 becomes (555) 000-0001 when typed, else +15550000001, the form the handles use.
    const std::string number = typed ? "'(555) ' || substr(printf('%07d',ROWID),1,3) || '-' || "
                                       "substr(printf('%07d',ROWID),4)"
                                     : "'+1555' || printf('%07d',ROWID)";
    return std::string(test::kAddressBookSchema) + "BEGIN;" + Series(persons) +
           "INSERT INTO ABPerson (ROWID,First,Last) SELECT i,'Person','Number ' || i FROM n;"
           "INSERT INTO ABMultiValueLabel (value) VALUES ('_$!<Mobile>!$_');"
           "INSERT INTO ABMultiValue (record_id,property,label,value) SELECT ROWID,3,1," + number +
           " FROM ABPerson;"
           "COMMIT;";
}

std::string CallsSql(Generation generation, int calls, int numbers)
{
    // Cycles through 1 to numbers: with 50 numbers, call 50 gets 1 and call 51 gets 2.
    const std::string address = "'+1555' || printf('%07d', 1 + i % " + std::to_string(numbers) + ")";
    if (generation == Generation::Classic)
        return std::string(test::kCallHistorySchema) + "BEGIN;" + Series(calls) +
               "INSERT INTO call (address,date,duration,flags,country_code,network_code) SELECT " + address +
               ",1400000000 + i * 61,i % 600,4 + i % 2,'310','410' FROM n;"
               "COMMIT;";
    return std::string(test::kCallRecordSchema) + "BEGIN;" + Series(calls) +
           "INSERT INTO ZCALLRECORD (Z_PK,ZADDRESS,ZDATE,ZDURATION,ZORIGINATED,ZANSWERED,ZCALLTYPE,"
           "ZISO_COUNTRY_CODE) SELECT i," + address +
           ",700000000 + i * 61,i % 600,i % 2,i % 3 > 0,1,'us' FROM n;"
           "COMMIT;";
}

// A pure function of i: a third of the records are pictures, the others mostly app files. The path
// contains i, or for pictures a folder and number derived from it, so no two records share one.
test::CatalogueRecord CatalogueRecordOf(int i)
{
    static const char *const kSystem[] = {"HomeDomain", "MediaDomain", "KeychainDomain", "WirelessDomain",
                                          "SystemPreferencesDomain", "RootDomain", "ManagedPreferencesDomain"};
    static const char *const kSystemFolders[] = {"Preferences", "Caches", "Logs", "Cookies", "Keychains", "Accounts"};
    static const char *const kFolders[] = {"Library/Caches", "Library/Preferences", "Documents",
                                           "Library/Application Support/Data", "tmp", "Library/Cookies"};
    // Unsigned, so that the product wraps instead of overflowing.
    const unsigned mix = static_cast<unsigned>(i) * 2654435761u;
    test::CatalogueRecord record;
    char path[128];
    if (i % 3 == 0) {
        record.domain = std::string("CameraRollDomain");
        // A new folder starts every 1000 pictures, so a repeated picture number falls in another
        // folder: i = 30000 gives 110APPLE/IMG_0000.
        std::snprintf(path, sizeof path, "Media/DCIM/%dAPPLE/IMG_%04d.%s", 100 + i / 3000, i / 3 % 10000,
                      mix % 4 == 0 ? "JPG" : "HEIC");
        record.size = 1500000 + mix % 3000000;
        if (i % 30 == 0)
            record.properties = {{"com.apple.assetsd.UUID", std::to_string(mix) + "-UUID"}};
    } else if (i % 13 == 1) {
        record.domain = std::string(kSystem[mix % 7]);
        std::snprintf(path, sizeof path, "Library/%s/item-%07d.plist", kSystemFolders[mix / 7 % 6], i);
        record.size = mix % 20000;
    } else {
        record.domain = "AppDomain-com.example.app" + std::to_string(mix % 300);
        std::snprintf(path, sizeof path, "%s/%x/entry-%07d.dat", kFolders[mix / 300 % 6], mix >> 24, i);
        record.size = mix % 200000;
    }
    record.path = std::string(path);
    // The four bytes of mix repeated five times, shifted by the position so that the groups
    // differ.
    std::string hash(20, '\0');
    for (int b = 0; b < 20; ++b)
        hash[b] = static_cast<char>((mix >> (b % 4 * 8)) + b);
    record.dataHash = hash;
    record.inode = 100000 + static_cast<unsigned>(i);
    record.modifiedTime = 1500000000 + mix % 250000000;
    // Subtracting keeps creation from falling after modification.
    record.createdTime = record.modifiedTime - mix % 1000000;
    return record;
}

// The signature comes first, then the records one by one, so memory does not grow with count.
void WriteMbdb(const std::string &path, int count)
{
    std::FILE *out = std::fopen(path.c_str(), "wb");
    const std::string signature = test::CatalogueSignature();
    std::fwrite(signature.data(), 1, signature.size(), out);
    for (int i = 0; i < count; ++i) {
        const std::string bytes = test::EncodeRecord(CatalogueRecordOf(i));
        std::fwrite(bytes.data(), 1, bytes.size(), out);
    }
    std::fclose(out);
}

// Collects all rows before writing, so memory grows with count.
void WriteManifestDb(const std::string &path, int count)
{
    std::vector<test::ManifestRow> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        rows.push_back(test::RowOf(CatalogueRecordOf(i)));
    test::WriteManifestDb(path, rows);
}

} // namespace bench

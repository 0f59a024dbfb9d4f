/*
 * Adds a WhatsApp chat store with one direct chat and one group, and the media its messages point
 * to. The rows are SQL text, loaded partly into the main database and partly into its write-ahead
 * log, so a reader needs both files for the current state. Media paths are stored in the rows
 * without the "Message/" folder that the files get in the backup. The store can also be added
 * alone, without media.
 */
#include "support/sample_whatsapp.h"

#include "support/backup_builder.h"
#include "support/device_schemas.h"
#include "support/media_writer.h"
#include "support/whatsapp_rows.h"

namespace test {
namespace {

const char kDomain[] = "AppDomainGroup-group.net.whatsapp.WhatsApp.shared";
const char kAnna[] = "46701234567@s.whatsapp.net", kBjorn[] = "46705550101@s.whatsapp.net",
           kSam[] = "46709998877@s.whatsapp.net", kTrip[] = "120363042000000001@g.us";
const long long kBase = 783648000 - 86400 * 3; // the Saturday before the backup
// These three paths are used twice, in the media rows and in the names of the stored files, so
// that both sides match.
const char kView[] = "Media/120363042000000001@g.us/4/2/view.jpg";
const char kVoice[] = "Media/46701234567@s.whatsapp.net/7/1/voice-note.opus";
const char kFilm[] = "Media/120363042000000001@g.us/8/2/harbour.mp4";

// Z_PK 13 is skipped here because AddWhatsAppChats inserts it through the log. A message with
// media carries the key of its media row as its eighth value: message 14 has 6, matching
// WaMediaSql(6, 14, ...).
std::string Rows()
{
    std::string sql = kChatStorageSchema;
    sql += "INSERT INTO ZWACHATSESSION (Z_PK,Z_ENT,Z_OPT,ZCONTACTJID,ZPARTNERNAME,ZSESSIONTYPE) VALUES "
           "(1,1,1,'" + std::string(kAnna) + "','Anna',0),(2,1,1,'" + kTrip + "','Stockholm trip',1);"
           "INSERT INTO ZWAGROUPMEMBER (Z_PK,Z_ENT,Z_OPT,ZCHATSESSION,ZMEMBERJID,ZISADMIN) VALUES "
           "(1,7,1,2,'" + kAnna + "',1),(2,7,1,2,'" + kBjorn + "',0),(3,7,1,2,'" + kSam + "',0);"
           "INSERT INTO ZWAPROFILEPUSHNAME (Z_PK,Z_ENT,Z_OPT,ZJID,ZPUSHNAME) VALUES (1,15,1,'" + kSam + "','Sam');";
    const WaRow rows[] = {
        {1, 1, 1, 0, 0, "Are we still on for Saturday?"},
        {2, 2, 1, 0, 0, "Tickets are booked 🎉", 2},
        {3, 1, 2, 1, 0, "Yes! See you at the station"},
        {4, 2, 2, 0, 1, "", 1, 1, 0, 1},
        {5, 2, 3, 1, 0, "Wow", 0, 0, 4},
        {6, 1, 3, 0, 3, "", 0, 2},
        {7, 2, 4, 0, 15, "", 3, 3},
        {8, 1, 4, 0, 5, "", 0, 4},
        {9, 2, 5, 0, 6, ""},
        {10, 1, 5, 0, 14, ""},
        {11, 2, 6, 0, 8, "", 2, 5, 0, 0, "", true},
        {12, 1, 6, 0, 0, "Running late, sorry"},
        {14, 2, 7, 0, 2, "", 2, 6},
    };
    for (const WaRow &row : rows)
        sql += WaMessageSql(row, kBase);
    // The last two arguments extend the column list and the value list, so both begin with a comma
    // and need the same number of items. The location has no path, since it has no file.
    sql += WaMediaSql(1, 4, kView, ",ZTITLE,ZVCARDSTRING", ",'The view from Skinnarviksberget','image/jpeg'") +
           WaMediaSql(2, 6, kVoice, ",ZMOVIEDURATION", ",3") +
           WaMediaSql(3, 7, "Media/120363042000000001@g.us/5/3/sticker.webp", "", "") +
           WaMediaSql(4, 8, "", ",ZLATITUDE,ZLONGITUDE,ZTITLE", ",59.330231,18.059196,'Stockholm Centralstation'") +
           WaMediaSql(5, 11, "Media/120363042000000001@g.us/6/1/itinerary.pdf", ",ZTITLE,ZFILESIZE",
                      ",'itinerary.pdf',48213") +
           WaMediaSql(6, 14, kFilm, ",ZTITLE,ZMOVIEDURATION", ",'Leaving the harbour',1");
    // Both reactions to message 4 are joined into one blob in a single row, dated 300 and 320
    // seconds after kBase.
    sql += "INSERT INTO ZWAMESSAGEINFO (Z_PK,Z_ENT,Z_OPT,ZMESSAGE,ZRECEIPTINFO) VALUES (1,13,1,4," +
           SqlBlob(WaReaction(kTrip, "S4", kBjorn, "❤️", kBase + 300) + WaReaction(kTrip, "S4", kSam, "😂", kBase + 320)) +
           ");";
    return sql;
}

} // namespace

void AddWhatsAppChats(BackupBuilder &phone)
{
    // The last message was deleted after the store's last checkpoint: only carving finds it.
    auto [main, wal] = DatabaseWithWal("PRAGMA secure_delete=OFF;" + Rows(),
                                       "PRAGMA secure_delete=OFF;DELETE FROM ZWAMESSAGE WHERE Z_PK = 12;" +
                                           WaMessageSql({13, 1, 7, 0, 0, "On the train now"}, kBase));
    phone.AddFile(kDomain, "ChatStorage.sqlite", main);
    phone.AddFile(kDomain, "ChatStorage.sqlite-wal", wal);
}

void AddWhatsApp(BackupBuilder &phone)
{
    AddWhatsAppChats(phone);
    phone.AddFile(kDomain, std::string("Message/") + kView, LandscapeJpeg(1024, 768, 42));
    phone.AddFile(kDomain, std::string("Message/") + kVoice, ToneOpus(3.0, 7));
    // This path is typed here and again in Rows, so a change has to be made in both. The itinerary
    // has a row but gets no file.
    phone.AddFile(kDomain, "Message/Media/120363042000000001@g.us/5/3/sticker.webp", StickerWebp(160, 3));
    phone.AddFile(kDomain, std::string("Message/") + kFilm, LandscapeMov(320, 240, 10, 5));
}

} // namespace test

/*
 * Adds visual voicemail to a backup in two forms, a current database and an iOS 7 one. Both build
 * their rows through one function, which adds two columns when a row has a label. Rows, recordings
 * and the transcript are tied together by ROWID: the file is named after the number, and the
 * lengths are looked up by it. The current form is split so that the database and transcript can
 * be added without the recordings.
 */
#include "support/sample_voicemail.h"

#include <string>

#include "support/backup_builder.h"
#include "support/device_schemas.h"
#include "support/media_writer.h"

namespace test {
namespace {

const char kDomain[] = "HomeDomain";
const char kFolder[] = "Library/Voicemail/";
const long long kBase = 1764547200 - 86400; // the day before the modern backup
// Message dates stay in Unix seconds, but the trash date in the same row counts from 2001, so this
// is subtracted from that one alone.
const long long kCocoa = 978307200;           // 2001-01-01 in Unix seconds

struct VoicemailRow {
    int row;
    long long date;
    const char *sender, *callback;
    long long trashed; // Unix seconds, 0 when not in the trash
    int flags;
    const char *label; // nullptr for the ten columns of iOS 7
};

// There is no column list, so the values must follow the schema's order. The row number is also
// the index into seconds, which has to reach that far. A zero trash date stays 0, or it would turn
// into a date before 2001; row 3's 1764374400 becomes 786067200. A label adds two values to the
// ten, and the number stored beside it is the same for both accounts, so the map table is what
// tells them apart.
std::string RowSql(const char *table, const VoicemailRow &r, const int *seconds)
{
    const std::string values = std::to_string(r.row) + "," + std::to_string(9000 + r.row) + "," +
                               std::to_string(r.date) + ",'t" + std::to_string(r.row) + "'," + Sql(r.sender) + "," +
                               Sql(r.callback) + "," + std::to_string(seconds[r.row]) + "," +
                               std::to_string(r.date + 86400 * 30) + "," +
                               std::to_string(r.trashed == 0 ? 0 : r.trashed - kCocoa) + "," + std::to_string(r.flags);
    return std::string("INSERT INTO ") + table +
           (r.label == nullptr ? " VALUES (" + values + ");"
                               : " VALUES (" + values + ",'+46709998800'," + Sql(r.label) + ");");
}

// The text goes into the XML as it is, so characters such as & or < must arrive already escaped.
// The confidence is a string to keep its digits exact.
std::string TranscriptPlist(const char *text, const char *confidence)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                       "<key>transcriptionString</key><string>") +
           text + "</string><key>confidence</key><real>" + confidence + "</real></dict></plist>";
}

} // namespace

// External linkage comes from the extern declaration in the header; a plain const array would be
// private to this file.
const int kVoicemailSeconds[7] = {0, 12, 7, 5, 9, 4, 6};

void AddVoicemailStore(BackupBuilder &phone)
{
    std::string sql = std::string("PRAGMA secure_delete=OFF;") + kVoicemailSchema +
                      "INSERT INTO map (account,label) VALUES ('+46709998800','vvm-main'),('+46709998811','vvm-work');";
    const VoicemailRow inbox[] = {
        {1, kBase - 86400 * 5, "+46701234567", "+46701234567", 0, 67, "vvm-main"},
        {2, kBase - 86400 * 2, "+46812345678", "+46812345600", 0, 3, "vvm-work"},
        {3, kBase - 86400 * 3, "+46701234567", "+46701234567", kBase - 86400, 75, "vvm-main"},
        {4, kBase - 3600, "+46705550123", "", 0, 3, "vvm-main"},
        {6, kBase - 86400 * 6, "+46739876543", "+46739876543", 0, 67, "vvm-main"},
    };
    for (const VoicemailRow &row : inbox)
        sql += RowSql("voicemail", row, kVoicemailSeconds);
    // Message 5 goes straight into the deleted table and is absent from voicemail, yet
    // AddVoicemail still gives it a recording.
    sql += RowSql("deleted", {5, kBase - 86400 * 4, "+46701234567", "+46701234567", 0, 75, "vvm-main"},
                  kVoicemailSeconds);
    // Removed from the inbox and the deleted table since: the file alone still holds it.
    sql += "DELETE FROM voicemail WHERE ROWID = 6;";
    phone.AddFile(kDomain, std::string(kFolder) + "voicemail.db", DatabaseBytes(sql));
    phone.AddFile(kDomain, std::string(kFolder) + "2.transcript",
                  TranscriptPlist("Hi, this is Lindholmen Dental confirming your appointment on Thursday at ten. "
                                  "Please call us back.",
                                  "0.87"));
}

void AddVoicemail(BackupBuilder &phone)
{
    // The recordings use the lengths stored in the rows, so duration and sound agree.
    AddVoicemailStore(phone);
    // The fourth message's recording was never downloaded.
    for (int row : {1, 2, 3, 5})
        phone.AddFile(kDomain, std::string(kFolder) + std::to_string(row) + ".amr",
                      VoicemailAmr(kVoicemailSeconds[row], row));
}

void AddOldVoicemail(BackupBuilder &phone)
{
    const long long base = 1761955200; // 2025-11-01
    // Indexed by ROWID like kVoicemailSeconds; entry 0 is a filler.
    const int seconds[] = {0, 15, 3, 8};
    std::string sql = kVoicemailSchemaIos7;
    sql += RowSql("voicemail", {1, base + 3600, "+46701234567", "+46701234567", 0, 67, nullptr}, seconds) +
           RowSql("voicemail", {2, base + 7200, "5550103", "5550103", 0, 3, nullptr}, seconds) +
           RowSql("voicemail", {3, base + 9000, "5550199", "5550199", base + 86400, 75, nullptr}, seconds);
    phone.AddFile(kDomain, std::string(kFolder) + "voicemail.db", DatabaseBytes(sql));
    for (int row : {1, 2, 3})
        phone.AddFile(kDomain, std::string(kFolder) + std::to_string(row) + ".amr", VoicemailAmr(seconds[row], 10 + row));
}

} // namespace test

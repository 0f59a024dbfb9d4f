/*
** Reads the tables by column name: a phone of iOS 7 to 9 has ten columns
** and neither map nor deleted; later ones add receiver and label, the map
** of labels to accounts, the deleted table and, on some, a transcript.
*/
#include "kind/voicemail/voicemail.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "carve/recovered_table.h"
#include "carve/recovery_marks.h"
#include "catalogue/catalogue.h"
#include "kind/contact/contact.h"
#include "kind/device_database.h"
#include "kind/voicemail/voicemail_files.h"
#include "result/result_sink.h"
#include "util/local_clock.h"
#include "util/utils.h"

namespace br {
namespace {

const char kDomain[] = "HomeDomain";
const char kDatabase[] = "Library/Voicemail/voicemail.db";
const char kInbox[] = "voicemail";
const char kRemoved[] = "deleted";

const std::vector<const char *> kColumns = {"ROWID",        "remote_uid", "date",       "sender",
                                            "callback_num", "duration",   "trashed_date", "flags",
                                            "label",        "transcript", carve::kRecoveredPartly};

// Sources read flags two ways: 3 for a message not yet heard, 67 once heard
// and 75 once deleted, or bit 0 as heard.  3 has bit 0 set yet is unheard,
// and 67 differs from 3 by 0x40 alone: 0x40 is the heard bit.
bool Heard(std::int64_t flags)
{
    return (flags & 0x40) != 0;
}

// What a deleted row looks like beside what the schema says.
carve::TableShape InboxShape(DeviceDatabase &db)
{
    carve::TableShape shape(db, kInbox);
    shape.Identify({"remote_uid", "date"}).Date("date", 978307200, 4102444800);
    shape.Range("trashed_date", 1, carve::kCocoa2100).Range("duration", 1, 86400).Range("flags", 1, 0xFFFF);
    return shape;
}

std::unordered_map<std::string, std::string> Accounts(DeviceDatabase &db)
{
    std::unordered_map<std::string, std::string> accounts;
    db.Select("map", {"account", "label"}, "", [&accounts](const DeviceDatabase::Row &row) {
        accounts.emplace(row.Text("label"), row.Text("account"));
    });
    return accounts;
}

class Messages {
public:
    Messages(const Catalogue &catalogue, DeviceDatabase &db, Contact &contact, ResultSink &sink)
        : catalogue(catalogue), files(catalogue), accounts(Accounts(db)), contact(contact), sink(sink)
    {
    }

    void Put(const DeviceDatabase::Row &row, bool removed);

private:
    const Catalogue &catalogue;
    VoicemailFiles files;
    std::unordered_map<std::string, std::string> accounts;
    Contact &contact;
    ResultSink &sink;
    LocalClock clock;
};

void Messages::Put(const DeviceDatabase::Row &row, bool removed)
{
    // A value a recovered row lost stays empty.
    const carve::Recovery recovery = carve::RecoveryOf(row);
    const bool lost = recovery != carve::Recovery::Live;
    const std::string sender = row.Text("sender");
    const std::string *name = sender.empty() ? nullptr : contact.NameForPhone(&catalogue, sender.c_str());
    const auto account = accounts.find(row.Text("label"));
    Transcript transcript = row.IsNull("ROWID") ? Transcript() : files.TranscriptOf(row.Integer("ROWID"));
    if (transcript.text.empty())
        transcript = ReadTranscript(row.Bytes("transcript"));
    sink.BeginDict();
    sink.Text("date", lost && row.IsNull("date") ? std::string() : clock.UnixTime(row.Integer("date")));
    sink.Text("sender", sender);
    sink.Text("name", name != nullptr ? *name : std::string());
    sink.Text("callback", row.Bytes("callback_num"));
    sink.Text("duration", lost && row.IsNull("duration")
                              ? std::string()
                              : FormatDuration(static_cast<std::uint32_t>(row.Integer("duration"))));
    sink.Uint("heard", Heard(row.Integer("flags")) ? 1 : 0);
    sink.Text("account", account != accounts.end() ? account->second : std::string());
    sink.Text("transcript", transcript.text);
    sink.Text("confidence", transcript.confidence);
    const std::string path = row.IsNull("ROWID") ? std::string() : files.RecordingPath(row.Integer("ROWID"));
    sink.Text("path", path);
    sink.Uint("size", path.empty() ? 0 : files.RecordingSize(row.Integer("ROWID")));
    sink.Uint("remote_uid", static_cast<std::uint64_t>(row.Integer("remote_uid")));
    if (!lost && (removed || row.Integer("trashed_date") != 0)) {
        sink.Text("deleted", "recently");
        if (row.Integer("trashed_date") != 0)
            sink.Text("deleted_date", clock.MacTime(row.Integer("trashed_date")));
    }
    carve::PutRecovery(sink, recovery);
    sink.End();
}

} // namespace

bool Voicemail::ScanTo(const Catalogue *manifest, std::int32_t, ResultSink &sink)
{
    const Catalogue &catalogue = *VelCheck(manifest);
    DeviceDatabase db(catalogue, kDomain, kDatabase);
    if (!db.IsOpen())
        return false;
    sink.BeginArray();
    Messages messages(catalogue, db, *VelCheck(contact), sink);
    const bool inbox = db.Select(kInbox, kColumns, "order by date, ROWID", [&](const DeviceDatabase::Row &row) {
        if (recentlyDeleted || row.Integer("trashed_date") == 0)
            messages.Put(row, false);
    });
    const bool removed = !db.Columns(kRemoved).empty();
    if (recentlyDeleted && removed)
        db.Select(kRemoved, kColumns, "order by date, ROWID",
                  [&](const DeviceDatabase::Row &row) { messages.Put(row, true); });
    if (recoveredRows && inbox) {
        carve::LoadRecoveredRows(db, InboxShape(db));
        // A message moved to the deleted table is listed there.
        const std::string carved = carve::RecoveredTableName(kInbox);
        const std::string rest = std::string(removed ? "where not exists (select 1 from deleted where deleted.remote_uid = \"" +
                                                           carved + "\".remote_uid) "
                                                     : "") +
                                 "order by date";
        db.Select(carved.c_str(), kColumns, rest.c_str(),
                  [&](const DeviceDatabase::Row &row) { messages.Put(row, false); });
    }
    sink.End();
    return true;
}

} // namespace br

#include "kind/whatsapp/whatsapp_calls.h"

#include <cmath>

#include "catalogue/catalogue.h"
#include "kind/device_database.h"
#include "kind/whatsapp/whatsapp_names.h"
#include "kind/whatsapp/whatsapp_store.h"
#include "util/local_clock.h"
#include "util/utils.h"

namespace br {
namespace {

const char kCalls[] = "CallHistory.sqlite";

const char *Outcome(const DeviceDatabase::Row &row)
{
    // ZOUTCOME: 0 ended, 1 missed, 2 failed, 4 rejected.
    switch (row.Integer("outcome")) {
    case 1:
        return "Missed";
    case 4:
        return "Rejected";
    default:
        if (row.Integer("missed") == 1)
            return "Missed";
        return row.IsNull("incoming") ? "Unknown" : row.Integer("incoming") == 1 ? "Incoming" : "Outgoing";
    }
}

} // namespace

bool HasWhatsAppCalls(const Catalogue &catalogue)
{
    for (const WhatsAppStore &store : kWhatsAppStores)
        if (catalogue.Find(store.domain, kCalls) != Catalogue::npos)
            return true;
    return false;
}

void ReadWhatsAppCalls(const Catalogue &catalogue, LocalClock &clock, const CallHandler &handle)
{
    for (const WhatsAppStore &store : kWhatsAppStores) {
        DeviceDatabase db(catalogue, store.domain, kCalls);
        if (!db.IsOpen())
            continue;
        const std::vector<std::string> events = db.Columns("ZWACDCALLEVENT"), calls = db.Columns("ZWAAGGREGATECALLEVENT");
        auto event = [&events](const char *name) { return DeviceDatabase::ColumnOrNull(events, "e.", name); };
        auto call = [&calls](const char *name) { return DeviceDatabase::ColumnOrNull(calls, "a.", name); };
        const std::string sql =
            "select " + event("ZDATE") + "," + event("ZDURATION") + "," + event("ZOUTCOME") + "," +
            event("ZGROUPJIDSTRING") + "," + call("ZVIDEO") + "," + call("ZMISSED") + "," + call("ZINCOMING") +
            ",(select p.ZJIDSTRING from ZWACDCALLEVENTPARTICIPANT p where p.Z1PARTICIPANTS = e.Z_PK order by p.Z_PK "
            "limit 1) from ZWACDCALLEVENT e left join ZWAAGGREGATECALLEVENT a on a.Z_PK = " +
            event("Z1CALLEVENTS") + " order by e.ZDATE";
        db.Query(sql, {"date", "duration", "outcome", "group", "video", "missed", "incoming", "jid"},
                 [&](const DeviceDatabase::Row &row) {
                     const double seconds = row.Real("duration");
                     const std::string jid = row.IsNull("group") ? row.Text("jid") : row.Text("group");
                     const std::string number = JidNumber(jid);
                     const std::string date = clock.MacTime(static_cast<std::int64_t>(std::floor(row.Real("date"))));
                     const std::string duration =
                         FormatDuration(seconds > 0 && seconds < 4294967295.0 ? static_cast<std::uint32_t>(seconds) : 0);
                     Call made;
                     made.address = number.empty() ? std::string_view(jid) : std::string_view(number);
                     made.date = date;
                     made.type = Outcome(row);
                     made.duration = duration;
                     made.service = row.Integer("video") == 1 ? "WhatsApp Video" : store.app;
                     made.moment = static_cast<double>(kMacEpochInUnixTime) + row.Real("date");
                     made.seconds = seconds;
                     handle(made);
                 });
    }
}

} // namespace br

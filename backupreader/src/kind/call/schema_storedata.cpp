#include "kind/call/schema_storedata.h"

#include "carve/recovered_table.h"
#include "catalogue/catalogue.h"
#include "kind/call/app_names.h"
#include "kind/call/call_history.h"
#include "kind/device_database.h"
#include "util/local_clock.h"
#include "util/utils.h"

namespace br {
namespace {

const char kDomain[] = "HomeDomain";
const char kRelativePath[] = "Library/CallHistoryDB/CallHistory.storedata";

// A recovered row whose flags were lost says no side.
const char *CallType(const DeviceDatabase::Row &row, bool recovered)
{
    if (recovered && (row.IsNull("ZORIGINATED") || row.IsNull("ZANSWERED")))
        return "Unknown";
    if (row.Integer("ZORIGINATED") == 1)
        return "Outgoing";
    return row.Integer("ZANSWERED") == 1 ? "Incoming" : "Missed";
}

std::string_view Service(const DeviceDatabase::Row &row, AppNames &apps)
{
    switch (row.Integer("ZCALLTYPE")) {
    case 1:
        return "Phone";
    case 8:
        return "FaceTime Video";
    case 16:
        return "FaceTime Audio";
    default:
        return row.IsNull("ZSERVICE_PROVIDER") ? std::string_view() : apps.NameOf(row.Bytes("ZSERVICE_PROVIDER"));
    }
}

} // namespace

void ReadStoredataCalls(const Catalogue &catalogue, LocalClock &clock, bool recover, const CallHandler &handle)
{
    DeviceDatabase db(catalogue, kDomain, kRelativePath);
    AppNames apps(catalogue.BackupFolder());
    const std::vector<const char *> columns = {"ZNAME",     "ZADDRESS",         "ZDATE",     "ZORIGINATED",
                                               "ZANSWERED", "ZDURATION",        "ZISO_COUNTRY_CODE", "ZCALLTYPE",
                                               "ZSERVICE_PROVIDER", carve::kRecoveredPartly};
    const DeviceDatabase::NamedRowHandler put = [&clock, &handle, &apps](const DeviceDatabase::Row &row) {
        // A value a recovered row lost stays empty: no date and no length are made up.
        const bool recovered = carve::RecoveryOf(row) != carve::Recovery::Live;
        const std::string date = recovered && row.IsNull("ZDATE") ? std::string()
                                                                  : clock.MacTime(static_cast<std::int64_t>(row.Real("ZDATE")));
        const double seconds = row.Real("ZDURATION");
        const std::string duration =
            recovered && row.IsNull("ZDURATION")
                ? std::string()
                : FormatDuration(seconds > 0 && seconds < 4294967295.0 ? static_cast<std::uint32_t>(seconds) : 0);
        Call call;
        call.name = row.Bytes("ZNAME");
        // A BLOB up to iOS 11, text later: the same UTF-8 bytes.
        call.address = row.Bytes("ZADDRESS");
        call.date = date;
        call.type = CallType(row, recovered);
        call.duration = duration;
        call.countryCode = row.Bytes("ZISO_COUNTRY_CODE");
        call.service = Service(row, apps);
        call.moment = row.Real("ZDATE") + static_cast<double>(kMacEpochInUnixTime);
        call.seconds = seconds;
        call.recovery = carve::RecoveryOf(row);
        handle(call);
    };
    if (db.Select("ZCALLRECORD", columns, "order by Z_PK", put) && recover) {
        carve::SelectRecovered(db, "ZCALLRECORD", columns, "order by ZDATE", put);
    }
}

} // namespace br

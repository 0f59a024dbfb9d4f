#include "kind/call/schema_storedata.h"

#include "catalogue/catalogue.h"
#include "kind/call/call_history.h"
#include "kind/device_database.h"
#include "util/utils.h"

namespace br {
namespace {

const char kDomain[] = "HomeDomain";
const char kRelativePath[] = "Library/CallHistoryDB/CallHistory.storedata";
const std::int64_t kCocoaEpochInUnixTime = 978307200;

const char *CallType(const DeviceDatabase::Row &row)
{
    if (row.Integer("ZORIGINATED") == 1)
        return "Outgoing";
    return row.Integer("ZANSWERED") == 1 ? "Incoming" : "Missed";
}

std::string Service(const DeviceDatabase::Row &row)
{
    switch (row.Integer("ZCALLTYPE")) {
    case 1:
        return "Phone";
    case 8:
        return "FaceTime Video";
    case 16:
        return "FaceTime Audio";
    default:
        return row.Text("ZSERVICE_PROVIDER");
    }
}

} // namespace

bool ReadStoredataCalls(const Catalogue &catalogue, std::vector<Call *> &calls)
{
    DeviceDatabase db(catalogue, kDomain, kRelativePath);
    return db.Select("ZCALLRECORD",
                     {"ZNAME", "ZADDRESS", "ZDATE", "ZORIGINATED", "ZANSWERED", "ZDURATION", "ZISO_COUNTRY_CODE",
                      "ZCALLTYPE", "ZSERVICE_PROVIDER"},
                     "order by Z_PK", [&calls](const DeviceDatabase::Row &row) {
                         Call *call = VEL_NEW(new Call);
                         calls.push_back(call);
                         call->name = row.Text("ZNAME");
                         // A BLOB up to iOS 11, text later: the same UTF-8 bytes.
                         call->address = row.Text("ZADDRESS");
                         call->date = FormatUnixTime(static_cast<std::int64_t>(row.Real("ZDATE")) +
                                                     kCocoaEpochInUnixTime);
                         call->type = CallType(row);
                         const double duration = row.Real("ZDURATION");
                         call->duration = FormatDuration(duration > 0 && duration < 4294967295.0
                                                             ? static_cast<std::uint32_t>(duration)
                                                             : 0);
                         call->countryCode = row.Text("ZISO_COUNTRY_CODE");
                         call->service = Service(row);
                     });
}

} // namespace br

/*
** Reads Library/CallHistory/call_history.db; the newer store has its own file.
*/
#include "kind/call/call_history.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "catalogue/catalogue.h"
#include "carve/recovered_table.h"
#include "kind/call/schema_storedata.h"
#include "kind/contact/contact.h"
#include "kind/device_database.h"
#include "kind/whatsapp/whatsapp_calls.h"
#include "result/result_sink.h"
#include "util/arena.h"
#include "util/local_clock.h"
#include "util/utils.h"

namespace br {
namespace {

const char kDomain[] = "WirelessDomain";
const char kRelativePath[] = "Library/CallHistory/call_history.db";

const char *CallType(std::int32_t flags)
{
    return flags == 4 ? "Incoming" : flags == 5 ? "Outgoing" : "Unknown";
}

// recover: the calls deleted from the file follow, as far as it still holds them.
void ReadOldCalls(const Catalogue &catalogue, LocalClock &clock, bool recover, const CallHandler &handle)
{
    DeviceDatabase db(catalogue, kDomain, kRelativePath);
    const std::vector<const char *> columns = {"name",     "address",      "date",        "flags",
                                               "duration", "country_code", "network_code", carve::kRecoveredPartly};
    const DeviceDatabase::NamedRowHandler put = [&clock, &handle](const DeviceDatabase::Row &row) {
                  // A value a recovered row lost stays empty: no date and no length are made up.
                  const bool recovered = carve::RecoveryOf(row) != carve::Recovery::Live;
                  const std::string date = recovered && row.IsNull("date")
                                               ? std::string()
                                               : clock.UnixTime(static_cast<std::int32_t>(row.Integer("date")));
                  const std::string duration = recovered && row.IsNull("duration")
                                                   ? std::string()
                                                   : FormatDuration(static_cast<std::uint32_t>(row.Integer("duration")));
                  Call call;
                  call.name = row.Bytes("name");
                  call.address = row.Bytes("address");
                  call.date = date;
                  call.type = CallType(static_cast<std::int32_t>(row.Integer("flags")));
                  call.duration = duration;
                  call.countryCode = row.Bytes("country_code");
                  call.networkCode = row.Bytes("network_code");
                  call.recovery = carve::RecoveryOf(row);
                  handle(call);
    };
    if (db.Select("call", columns, "", put) && recover) {
        carve::SelectRecovered(db, "call", columns, "order by date", put);
    }
}

} // namespace

bool CallHistory::ScanTo(const Catalogue *manifest, std::int32_t, ResultSink &sink)
{
    // Calls repeat a few numbers many times: each is looked up once.
    Arena numbers;
    std::unordered_map<std::string_view, const std::string *> names;
    bool any = false;
    const CallHandler put = [&](const Call &call) {
        if (!any)
            sink.BeginArray();
        any = true;
        std::string_view name = call.name;
        if (name.empty()) {
            auto found = names.find(call.address);
            if (found == names.end()) {
                const std::string address(call.address);
                found = names.emplace(numbers.Store(address), VelCheck(contact)->NameForPhone(manifest, address.c_str()))
                            .first;
            }
            if (found->second != nullptr)
                name = *found->second;
        }
        sink.BeginDict();
        sink.Text("name", name);
        sink.Text("address", call.address);
        sink.Text("date", call.date);
        sink.Text("type", call.type);
        sink.Text("duration", call.duration);
        sink.Text("country_code", call.countryCode);
        sink.Text("network_code", call.networkCode);
        sink.Text("service", call.service);
        carve::PutRecovery(sink, call.recovery);
        sink.End();
    };
    // Both generations may be present: old calls first.
    LocalClock clock;
    ReadOldCalls(*VelCheck(manifest), clock, recoveredRows, put);
    if (!HasWhatsAppCalls(*manifest)) {
        ReadStoredataCalls(*manifest, clock, recoveredRows, put);
    } else {
        // A WhatsApp call the phone's history holds too: the same moment within two seconds, the same length.
        std::vector<std::pair<double, double>> listed;
        ReadStoredataCalls(*manifest, clock, recoveredRows, [&](const Call &call) {
            listed.emplace_back(call.moment, call.seconds);
            put(call);
        });
        std::sort(listed.begin(), listed.end());
        ReadWhatsAppCalls(*manifest, clock, [&](const Call &call) {
            auto near = std::lower_bound(listed.begin(), listed.end(), std::make_pair(call.moment - 2, -2.0));
            for (; near != listed.end() && near->first <= call.moment + 2; ++near)
                if (std::fabs(near->second - call.seconds) < 1)
                    return;
            put(call);
        });
    }
    if (any)
        sink.End();
    return any;
}

} // namespace br

/*
** Reads Library/CallHistory/call_history.db; the newer store has its own file.
*/
#include "kind/call/call_history.h"

#include "kind/call/schema_storedata.h"
#include "kind/contact/contact.h"
#include "kind/device_database.h"
#include "catalogue/catalogue.h"
#include "result/result_sink.h"
#include "util/utils.h"

#include <unordered_map>

namespace br {
namespace {

const char kDomain[] = "WirelessDomain";
const char kRelativePath[] = "Library/CallHistory/call_history.db";
const char kQuery[] =
    "select name,address,date,flags,duration,country_code,network_code from call";

const char *CallType(std::int32_t flags)
{
    return flags == 4 ? "Incoming" : flags == 5 ? "Outgoing" : "Unknown";
}

} // namespace

CallHistory::~CallHistory()
{
    for (Call *&call : calls)
        VEL_DELETE(call);
}

void CallHistory::AddCall(char **columns)
{
    Call *call = VEL_NEW(new Call);
    calls.push_back(call);
    call->name = MakeString(columns[0]);
    call->address = MakeString(columns[1]);
    call->date = FormatUnixTime(static_cast<std::int32_t>(ReadInteger(columns[2])));
    call->type = CallType(static_cast<std::int32_t>(ReadInteger(columns[3])));
    call->duration = FormatDuration(static_cast<std::uint32_t>(ReadInteger(columns[4])));
    call->countryCode = MakeString(columns[5]);
    call->networkCode = MakeString(columns[6]);
}

void CallHistory::PutNames()
{
    // Calls repeat a few numbers many times: each is looked up once.
    std::unordered_map<std::string, const std::string *> names;
    for (Call *call : calls) {
        if (!VelCheck(call)->name.empty())
            continue;
        auto [found, added] = names.try_emplace(call->address, nullptr);
        if (added)
            found->second = VelCheck(contact)->NameForPhone(manifest, call->address.c_str());
        if (found->second != nullptr)
            call->name = *found->second;
    }
}

void CallHistory::Load()
{
    bool complete;
    {
        DeviceDatabase db(*VelCheck(manifest), kDomain, kRelativePath);
        complete = db.Run(kQuery, [this](char **columns) { AddCall(columns); });
    }
    // Both generations may be present: old calls first.
    complete = ReadStoredataCalls(*manifest, calls) || complete;
    if (complete)
        PutNames();
}

bool CallHistory::ScanTo(const Catalogue *from, std::int32_t, ResultSink &sink)
{
    if (calls.empty()) {
        manifest = from;
        Load();
    }
    if (calls.empty())
        return false;
    sink.BeginArray();
    for (const Call *call : calls) {
        sink.BeginDict();
        sink.Text("name", VelCheck(call)->name);
        sink.Text("address", call->address);
        sink.Text("date", call->date);
        sink.Text("type", call->type);
        sink.Text("duration", call->duration);
        sink.Text("country_code", call->countryCode);
        sink.Text("network_code", call->networkCode);
        sink.Text("service", call->service);
        sink.End();
    }
    sink.End();
    return true;
}

} // namespace br

/*
** Reads Library/CallHistory/call_history.db; the newer store has its own file.
*/
#include "kind/call/call_history.h"

#include "kind/call/schema_storedata.h"
#include "kind/contact/contact.h"
#include "kind/device_database.h"
#include "catalogue/catalogue.h"
#include "util/utils.h"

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
    for (Call *call : calls) {
        if (!VelCheck(call)->name.empty())
            continue;
        if (const std::string *name = VelCheck(contact)->NameForPhone(manifest, call->address.c_str()))
            call->name += *name;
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

plist_t CallHistory::Scan(const Catalogue *from, std::int32_t)
{
    if (calls.empty()) {
        manifest = from;
        Load();
    }
    if (calls.empty())
        return nullptr;
    plist_t result = plist_new_array();
    for (const Call *call : calls) {
        plist_t dict = plist_new_dict();
        DictSetString(dict, "name", VelCheck(call)->name);
        DictSetString(dict, "address", call->address);
        DictSetString(dict, "date", call->date);
        DictSetString(dict, "type", call->type);
        DictSetString(dict, "duration", call->duration);
        DictSetString(dict, "country_code", call->countryCode);
        DictSetString(dict, "network_code", call->networkCode);
        DictSetString(dict, "service", call->service);
        plist_array_append_item(result, dict);
    }
    return result;
}

} // namespace br

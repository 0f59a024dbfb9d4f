#include "kind/whatsapp/whatsapp_names.h"

#include <algorithm>
#include <cctype>

#include "kind/contact/contact.h"
#include "kind/device_database.h"
#include "util/utils.h"

namespace br {
namespace {

} // namespace

std::string JidNumber(std::string_view jid)
{
    const std::string_view suffix = "@s.whatsapp.net";
    if (!EndsWith(jid, suffix) || jid.size() == suffix.size())
        return std::string();
    const std::string_view digits = jid.substr(0, jid.size() - suffix.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
        return std::string();
    return "+" + std::string(digits);
}

const char *ChatKindOf(std::string_view jid)
{
    if (EndsWith(jid, "@g.us"))
        return "group";
    if (jid == "status@broadcast")
        return "status";
    if (EndsWith(jid, "@broadcast"))
        return "broadcast";
    if (EndsWith(jid, "@newsletter"))
        return "channel";
    return "one-to-one";
}

void WhatsAppNames::Read(DeviceDatabase &chats, DeviceDatabase &contacts)
{
    chats.Select("ZWAPROFILEPUSHNAME", {"ZJID", "ZPUSHNAME"}, "", [this](const DeviceDatabase::Row &row) {
        if (!row.IsNull("ZPUSHNAME"))
            pushNames[row.Text("ZJID")] = row.Text("ZPUSHNAME");
    });
    chats.Select("ZWACHATSESSION", {"ZCONTACTJID", "ZPARTNERNAME"}, "", [this](const DeviceDatabase::Row &row) {
        const std::string jid = row.Text("ZCONTACTJID");
        if (!row.IsNull("ZPARTNERNAME") && std::string_view(ChatKindOf(jid)) == "one-to-one")
            partners[jid] = row.Text("ZPARTNERNAME");
    });
    if (contacts.IsOpen())
        contacts.Select("ZWAADDRESSBOOKCONTACT", {"ZWHATSAPPID", "ZFULLNAME"}, "", [this](const DeviceDatabase::Row &row) {
            if (!row.IsNull("ZFULLNAME") && !row.IsNull("ZWHATSAPPID"))
                contactsV2.emplace(row.Text("ZWHATSAPPID"), row.Text("ZFULLNAME"));
        });
}

std::string WhatsAppNames::BookName(const std::string &jid)
{
    auto known = books.find(jid);
    if (known != books.end())
        return known->second;
    std::string name;
    const std::string number = JidNumber(jid);
    if (addressBook != nullptr && !number.empty())
        if (const std::string *found = addressBook->NameForPhone(&catalogue, number.c_str()))
            name = *found;
    if (name.empty())
        if (auto own = contactsV2.find(jid); own != contactsV2.end())
            name = own->second;
    return books[jid] = name;
}

std::string WhatsAppNames::NameOf(const std::string &jid, const std::string &member)
{
    if (std::string name = BookName(jid); !name.empty())
        return name;
    if (auto partner = partners.find(jid); partner != partners.end())
        return partner->second;
    if (!member.empty())
        return member;
    if (auto push = pushNames.find(jid); push != pushNames.end())
        return "~" + push->second;
    const std::string number = JidNumber(jid);
    return number.empty() ? jid : number;
}

} // namespace br

/*
** Reads Library/SMS/sms.db.  Messages join their conversations through the
** handle (the counterpart), not through chat_message_join: a message shows in
** every conversation its handle takes part in, and a message without a handle
** shows nowhere.
*/
#include "kind/sms/sms.h"

#include "kind/contact/contact.h"
#include "kind/device_database.h"
#include "catalogue/catalogue.h"
#include "util/utils.h"

namespace br {
namespace {

const char kDomain[] = "HomeDomain";
const char kRelativePath[] = "Library/SMS/sms.db";
const char kChatQuery[] = "select rowid from chat";
const char kMessageQuery[] =
    "select distinct chj.chat_id,h.country,h.service,h.uncanonicalized_id, "
    "m.text,m.date,m.is_from_me from message m ,handle h , chat_handle_join chj where "
    "m.handle_id = h.ROWID and h.ROWID = chj.handle_id";

std::uint64_t Widened(std::int32_t value)
{
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
}

} // namespace

Sms::~Sms()
{
    Clear();
}

void Sms::Clear()
{
    for (auto &entry : chats)
        VEL_DELETE(entry.second);
    chats.clear();
}

void Sms::AddChat(char **columns)
{
    Chat *chat = VEL_NEW(new Chat);
    chat->chatId = static_cast<std::int32_t>(ReadInteger(columns[0]));
    Chat *&slot = chats[chat->chatId];
    VEL_DELETE(slot);
    slot = chat;
}

void Sms::AddMessage(char **columns)
{
    auto found = chats.find(static_cast<std::int32_t>(ReadInteger(columns[0])));
    if (found == chats.end())
        return;
    Chat *chat = VelCheck(found->second);
    ChatMessage message;
    message.country = MakeString(columns[1]);
    message.service = MakeString(columns[2]);
    message.text = MakeString(columns[4]);
    message.date = FormatMacTime(static_cast<std::int32_t>(ReadInteger(columns[5])));
    message.type = static_cast<std::int32_t>(ReadInteger(columns[6]));
    if (chat->phone.empty())
        chat->phone = MakeString(columns[3]);
    chat->messages.push_back(std::move(message));
}

bool Sms::Read()
{
    DeviceDatabase db(*VelCheck(manifest), kDomain, kRelativePath);
    if (!db.IsOpen())
        return false;
    Clear();
    return db.Run(kChatQuery, [this](char **columns) { AddChat(columns); }) &&
           db.Run(kMessageQuery, [this](char **columns) { AddMessage(columns); });
}

void Sms::PutNames()
{
    for (auto &entry : chats) {
        Chat *chat = VelCheck(entry.second);
        const std::string *name = VelCheck(contact)->NameForPhone(manifest, chat->phone.c_str());
        if (name != nullptr && chat->another.empty())
            chat->another += *name;
    }
}

plist_t Sms::Result() const
{
    plist_t result = plist_new_array();
    for (const auto &entry : chats) {
        const Chat *chat = VelCheck(entry.second);
        plist_t dict = plist_new_dict();
        plist_array_append_item(result, dict);
        plist_dict_set_item(dict, "id", plist_new_uint(Widened(chat->chatId)));
        DictSetString(dict, "phone", chat->phone);
        DictSetString(dict, "another", chat->another);
        if (chat->messages.empty())
            continue;
        plist_t messages = plist_new_array();
        plist_dict_set_item(dict, "message", messages);
        for (const ChatMessage &message : chat->messages) {
            plist_t item = plist_new_dict();
            DictSetString(item, "country", message.country);
            DictSetString(item, "service", message.service);
            DictSetString(item, "text", message.text);
            DictSetString(item, "date", message.date);
            plist_dict_set_item(item, "type", plist_new_uint(Widened(message.type)));
            plist_array_append_item(messages, item);
        }
    }
    return result;
}

plist_t Sms::Scan(const Catalogue *from, std::int32_t)
{
    manifest = from;
    if (!Read())
        return plist_new_array();
    PutNames();
    return Result();
}

} // namespace br

/*
** Reads Library/SMS/sms.db.  Messages belong to their conversations through
** chat_message_join, so that the owner's messages to a group (which have no
** handle) are kept and a person's messages show only where they were sent.
** Columns that newer versions added are read when the table has them.
*/
#include "kind/sms/sms.h"

#include <memory>

#include "catalogue/catalogue.h"
#include "kind/contact/contact.h"
#include "kind/device_database.h"
#include "kind/sms/typedstream.h"
#include "util/utils.h"

namespace br {
namespace {

const char kDomain[] = "HomeDomain";
const char kRelativePath[] = "Library/SMS/sms.db";
const char kMembersQuery[] = "select chj.chat_id,h.id,h.uncanonicalized_id from chat_handle_join chj "
                             "join handle h on h.ROWID = chj.handle_id order by chj.chat_id,h.ROWID";
// From iOS 11 dates count nanoseconds; no date in seconds comes near this.
const std::int64_t kNanosecondDates = 100000000000LL;

std::uint64_t Widened(std::int32_t value)
{
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
}

// A tapback (a reaction or its removal) is a row of its own, not a message.
bool IsTapback(std::int64_t associatedType)
{
    return associatedType >= 2000 && associatedType <= 3006;
}

// The message columns that not every version has read as NULL when absent.
std::string MessageQuery(const std::vector<std::string> &present)
{
    auto column = [&present](const char *name) { return DeviceDatabase::ColumnOrNull(present, "m.", name); };
    return "select cmj.chat_id,m.ROWID,h.country," + column("service") + ",h.service,m.text," + column("attributedBody") +
           ",m.date,m.is_from_me," + column("associated_message_type") + "," + column("date_retracted") +
           " from chat_message_join cmj join message m on m.ROWID = cmj.message_id "
           "left join handle h on h.ROWID = m.handle_id order by m.date,m.ROWID";
}

std::string MessageText(const DeviceDatabase::Row &row)
{
    if (row.Integer("date_retracted") != 0)
        return "(unsent)";
    std::string text = row.Text("text");
    return text.empty() ? AttributedBodyText(row.Bytes("attributedBody")) : text;
}

std::string MessageDate(std::int64_t stored)
{
    return FormatMacTime(stored > kNanosecondDates || stored < -kNanosecondDates ? stored / 1000000000 : stored);
}

const std::vector<const char *> kMessageColumns = {
    "chat_id", "message_id", "country", "service", "handle_service", "text", "attributedBody", "date",
    "is_from_me", "associated_message_type", "date_retracted"};

ChatMessage MessageOf(const DeviceDatabase::Row &row)
{
    ChatMessage message;
    message.rowId = row.Integer("message_id");
    message.country = row.Text("country");
    message.service = row.IsNull("service") ? row.Text("handle_service") : row.Text("service");
    message.text = MessageText(row);
    message.date = MessageDate(row.Integer("date"));
    message.type = static_cast<std::int32_t>(row.Integer("is_from_me"));
    return message;
}

std::string Joined(const std::vector<std::string> &parts)
{
    std::string joined;
    for (const std::string &part : parts)
        joined += (joined.empty() ? "" : ", ") + part;
    return joined;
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
    attachments.clear();
}

bool Sms::Read()
{
    DeviceDatabase db(*VelCheck(manifest), kDomain, kRelativePath);
    if (!db.IsOpen())
        return false;
    Clear();
    const bool chatsRead =
        db.Select("chat", {"ROWID", "chat_identifier", "display_name"}, "", [this](const DeviceDatabase::Row &row) {
            Chat *chat = VEL_NEW(new Chat);
            chat->chatId = static_cast<std::int32_t>(row.Integer("ROWID"));
            chat->identifier = row.Text("chat_identifier");
            chat->displayName = row.Text("display_name");
            Chat *&slot = chats[chat->chatId];
            VEL_DELETE(slot);
            slot = chat;
        });
    if (!chatsRead)
        return false;
    db.Query(kMembersQuery, {"chat_id", "id", "uncanonicalized_id"}, [this](const DeviceDatabase::Row &row) {
        auto found = chats.find(static_cast<std::int32_t>(row.Integer("chat_id")));
        if (found != chats.end())
            found->second->members.push_back({row.Text("id"), row.Text("uncanonicalized_id")});
    });
    const bool messagesRead =
        db.Query(MessageQuery(db.Columns("message")), kMessageColumns, [this](const DeviceDatabase::Row &row) {
            auto found = chats.find(static_cast<std::int32_t>(row.Integer("chat_id")));
            if (found != chats.end() && !IsTapback(row.Integer("associated_message_type")))
                VelCheck(found->second)->messages.push_back(MessageOf(row));
        });
    attachments = ReadAttachments(db, *manifest);
    return messagesRead;
}

// The name the address book gives a member, by any form of its address.
const std::string *Sms::NameOf(const ChatMember &member)
{
    for (const std::string *address : {&member.typed, &member.id})
        if (!address->empty())
            if (const std::string *name = VelCheck(contact)->NameForPhone(manifest, address->c_str()))
                return name;
    return nullptr;
}

void Sms::PutNames()
{
    for (auto &entry : chats) {
        Chat *chat = VelCheck(entry.second);
        if (chat->members.size() > 1) {
            std::vector<std::string> ids, names;
            for (const ChatMember &member : chat->members) {
                ids.push_back(member.id);
                const std::string *name = NameOf(member);
                names.push_back(name != nullptr ? *name : member.id);
            }
            chat->phone = Joined(ids);
            chat->another = chat->displayName.empty() ? Joined(names) : chat->displayName;
            continue;
        }
        ChatMember counterpart{chat->identifier, std::string()};
        if (!chat->members.empty())
            counterpart = chat->members.front();
        chat->phone = !chat->identifier.empty() ? chat->identifier
                      : !counterpart.typed.empty() ? counterpart.typed
                                                   : counterpart.id;
        const std::string *name = VelCheck(contact)->NameForPhone(manifest, chat->phone.c_str());
        if (name == nullptr)
            name = NameOf(counterpart);
        chat->another = name != nullptr ? *name : std::string();
    }
}

void Sms::AddAttachments(plist_t item, std::int64_t rowId) const
{
    auto found = attachments.find(rowId);
    if (found == attachments.end())
        return;
    plist_t list = plist_new_array();
    plist_dict_set_item(item, "attachments", list);
    for (const MessageAttachment &attachment : found->second) {
        plist_t dict = plist_new_dict();
        DictSetString(dict, "name", attachment.name);
        DictSetString(dict, "mime", attachment.mime);
        DictSetString(dict, "path", attachment.path);
        plist_dict_set_item(dict, "size", plist_new_uint(attachment.size));
        plist_array_append_item(list, dict);
    }
}

plist_t Sms::TakeResult()
{
    plist_t result = plist_new_array();
    for (auto &entry : chats) {
        // Each conversation goes once it is in the result: the two never stand
        // in memory side by side.
        std::unique_ptr<Chat, void (*)(Chat *)> chat(VelCheck(entry.second), [](Chat *gone) { VEL_DELETE(gone); });
        entry.second = nullptr;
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
            AddAttachments(item, message.rowId);
            plist_array_append_item(messages, item);
        }
    }
    chats.clear();
    attachments.clear();
    return result;
}

plist_t Sms::Scan(const Catalogue *from, std::int32_t)
{
    manifest = from;
    if (!Read())
        return plist_new_array();
    PutNames();
    return TakeResult();
}

} // namespace br

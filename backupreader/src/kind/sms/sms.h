/*
** The messages scanner (KIND_MESSAGES): conversations with their messages in
** time order, the counterpart's number and, where the address book knows it,
** the name; a group's members and name; each message's attachments.  The
** database is read again on every scan.
*/
#ifndef SMS_H
#define SMS_H

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/kind.h"
#include "kind/sms/attachments.h"

namespace br {

class Contact;

struct ChatMessage {
    std::int64_t rowId = 0;
    std::string country;
    std::string service;
    std::string text;
    std::string date;
    std::int32_t type = 0; // 1 sent by the owner, 0 received
};

struct ChatMember {
    std::string id;    // handle.id: E.164 number or e-mail
    std::string typed; // handle.uncanonicalized_id: the number as it was typed, or ""
};

class Chat : public VelBase {
public:
    std::int32_t chatId = 0;
    std::string identifier;  // chat.chat_identifier
    std::string displayName; // chat.display_name: a group's own name
    std::vector<ChatMember> members;
    std::string phone;   // the counterpart's address, or the members' ids joined with ", "
    std::string another; // the counterpart's name, or the group's name or members; "" when unknown
    std::vector<ChatMessage> messages;
};

class Sms : public Kind {
public:
    ~Sms() override;

    void SetContact(Contact *linked) { contact = linked; }

    // One dictionary per conversation, ascending chat id; empty, never null,
    // when nothing could be read.
    plist_t Scan(const Catalogue *manifest, std::int32_t flag) override;

private:
    bool Read();
    void Clear();
    void PutNames();
    const std::string *NameOf(const ChatMember &member);
    // The result, emptying chats as it goes.
    plist_t TakeResult();
    // Gives a message's dictionary its "attachments", when it has some.
    void AddAttachments(plist_t item, std::int64_t rowId) const;

    std::map<std::int32_t, Chat *> chats;
    std::unordered_map<std::int64_t, std::vector<MessageAttachment>> attachments; // by message ROWID
    Contact *contact = nullptr;
    const Catalogue *manifest = nullptr;
};

} // namespace br

#endif

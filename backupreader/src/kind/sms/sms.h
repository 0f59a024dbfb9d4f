/*
** The messages scanner (KIND_MESSAGES): conversations with their messages in
** time order, the counterpart's number and, where the address book knows it,
** the name; a group's members and name; each message's attachments.  The
** database is read again on every scan, and messages are handed on as they
** are read: only the conversations stand in memory.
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
class DeviceDatabase;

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
};

class Sms : public StreamedKind {
public:
    ~Sms() override;

    void SetContact(Contact *linked) { contact = linked; }

    // One dictionary per conversation, ascending chat id; empty, never null,
    // when nothing could be read.
    bool ScanTo(const Catalogue *manifest, std::int32_t flag, ResultSink &sink) override;

private:
    bool ReadChats(DeviceDatabase &db);
    void Clear();
    void PutNames();
    const std::string *NameOf(const ChatMember &member);
    // Hands on the conversations with their messages, emptying chats.
    void PutConversations(DeviceDatabase &db, ResultSink &sink);
    // The contact name of a group member by handle id, else the id; kept in senders.
    const std::string &SenderName(const Chat &chat, const std::string &handle,
                                  std::unordered_map<std::string, std::string> &senders);
    // Gives a message's dictionary its "attachments", when it has some.
    void PutAttachments(ResultSink &sink, std::int64_t rowId) const;

    std::map<std::int32_t, Chat *> chats;
    std::unordered_map<std::int64_t, std::vector<MessageAttachment>> attachments; // by message ROWID
    Contact *contact = nullptr;
    const Catalogue *manifest = nullptr;
};

} // namespace br

#endif

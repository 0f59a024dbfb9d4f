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
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/kind.h"
#include "carve/recovered_table.h"
#include "kind/device_database.h"
#include "kind/sms/attachments.h"
#include "kind/sms/message_extras.h"
#include "kind/sms/reactions.h"

namespace br {

class Contact;
class LocalClock;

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
    // Deleted whole and rebuilt from what the file still holds (members: who
    // wrote its messages), or the conversation of recovered messages none claims.
    bool deleted = false;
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
    // chat's phone and name, as the conversation list shows them.
    void NameChat(Chat &chat);
    const std::string *NameOf(const ChatMember &member);
    // Adds the conversations deleted whole that the carved join rows name:
    // each from its carved chat row where the file holds it, else from its
    // messages' handle, else "Recovered messages".
    void AddDeletedChats(DeviceDatabase &db);
    // The conversation of id, made as a deleted one when there is none.
    Chat &ChatOrDeleted(std::int64_t id);
    // Carves the deleted messages (and their joins) into temporary tables and
    // gives the query that reads them; adds the conversation that takes those
    // that none claims.
    std::string RecoverMessages(DeviceDatabase &db, const std::vector<std::string> &columns);
    // Hands on the conversations with their messages, emptying chats.
    void PutConversations(DeviceDatabase &db, ResultSink &sink);
    using Senders = std::unordered_map<std::string, std::string>; // names by handle id

    // The contact name of a group member by handle id, else the id; kept in senders.
    const std::string &SenderName(const Chat &chat, const std::string &handle, Senders &senders);
    // The name of the handle of ROWID: its contact's, else its id; "" for 0
    // (the owner) or an unknown handle.
    std::string HandleName(std::int64_t rowId, Senders &senders);
    // Who did what a row records: "You", a member, or "Someone".
    std::string Actor(const Chat &chat, const DeviceDatabase::Row &row, Senders &senders);
    // One message of chat, with everything it carries; nothing for a group
    // event this cannot tell.
    void PutRow(ResultSink &sink, LocalClock &clock, const DeviceDatabase::Row &row, const Chat &chat,
                Senders &senders);
    // Gives a message's dictionary its "attachments", when it has some.
    void PutAttachments(ResultSink &sink, const std::vector<MessageAttachment> *files) const;
    void PutReactions(ResultSink &sink, LocalClock &clock, std::string_view guid, Senders &senders);

    std::map<std::int32_t, Chat *> chats;
    Attachments attachments;
    std::unordered_map<std::int64_t, ChatMember> handles; // by ROWID
    Reactions reactions;
    MessageExtras extras;
    Contact *contact = nullptr;
    const Catalogue *manifest = nullptr;
    std::unique_ptr<carve::CarvingAhead> carving; // of the scan's deleted messages
};

} // namespace br

#endif

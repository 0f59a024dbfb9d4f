/*
** The messages scanner (KIND_MESSAGES): conversations with their messages,
** the counterpart's number and, where the address book knows it, the name.
** The database is read again on every scan.
*/
#ifndef SMS_H
#define SMS_H

#include <map>
#include <string>
#include <vector>

#include "base/kind.h"

namespace br {

class Contact;

struct ChatMessage {
    std::string country;
    std::string service;
    std::string text;
    std::string date;
    std::int32_t type = 0; // 1 sent by the owner, 0 received
};

class Chat : public VelBase {
public:
    std::int32_t chatId = 0;
    std::string phone;   // the counterpart's address as stored
    std::string another; // the counterpart's name, or ""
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
    void AddChat(char **columns);
    void AddMessage(char **columns);
    void PutNames();
    plist_t Result() const;

    std::map<std::int32_t, Chat *> chats;
    Contact *contact = nullptr;
    const Catalogue *manifest = nullptr;
};

} // namespace br

#endif

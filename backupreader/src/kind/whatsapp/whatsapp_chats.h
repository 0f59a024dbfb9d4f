/*
** The chat sessions of one ChatStorage.sqlite with their members, and their
** messages in ZSORT order (the sender's clock orders nothing), each session
** handed on whole as its rows come.  Deleted messages that the file still
** holds join the session their ZCHATSESSION names, else a session of their
** own, "Recovered messages".
*/
#ifndef WHATSAPP_CHATS_H
#define WHATSAPP_CHATS_H

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "kind/device_database.h"
#include "kind/whatsapp/whatsapp_message.h"

namespace br {

class Catalogue;
class ResultSink;
class WhatsAppNames;
struct WhatsAppStore;

class WhatsAppChats {
public:
    WhatsAppChats(DeviceDatabase &db, const Catalogue &catalogue, const WhatsAppStore &store, WhatsAppNames &names);

    // Every session with its messages; recover: with the deleted ones.
    void Put(ResultSink &sink, bool recover);

private:
    struct Session {
        std::string jid, partner;
        bool archived = false;
        std::vector<std::int64_t> members; // ZWAGROUPMEMBER rows
    };

    void ReadSessions();
    void PutHead(ResultSink &sink, std::int64_t id, const Session &session);
    // The query of every message; lost: the session of those none claims.
    std::string Query(bool recover, std::int64_t lost);

    DeviceDatabase &db;
    const WhatsAppStore &store;
    WhatsAppNames &names;
    std::map<std::int64_t, Session> sessions;
    std::unordered_map<std::int64_t, WhatsAppMember> members;
    WhatsAppMessages messages;
};

} // namespace br

#endif

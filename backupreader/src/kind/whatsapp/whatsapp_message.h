/*
** One row of ZWAMESSAGE (joined with its media item and its message info)
** as the message record: its text, date, side, kind, attachment, location,
** the message it answers, reactions and who sent it in a group.  A media
** item is read by what the row is: on picture rows ZLATITUDE and ZLONGITUDE
** hold the size and ZVCARDSTRING the MIME type, on a text row the item is a
** reply's carrier.
*/
#ifndef WHATSAPP_MESSAGE_H
#define WHATSAPP_MESSAGE_H

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kind/device_database.h"
#include "util/local_clock.h"

namespace br {

class Catalogue;
class ResultSink;
class WhatsAppNames;
struct WhatsAppStore;

struct WhatsAppMember {
    std::string jid, name; // name: the group's own for the member, or ""
    bool admin = false;
};

class WhatsAppMessages {
public:
    WhatsAppMessages(const Catalogue &catalogue, const WhatsAppStore &store, WhatsAppNames &names)
        : catalogue(catalogue), store(store), names(names)
    {
    }

    // The result columns of the message query, in order.
    static const std::vector<const char *> kColumns;

    // Hands on row's message; group: the chat is one, whose messages say who sent them.
    void Put(ResultSink &sink, const DeviceDatabase::Row &row, bool group,
             const std::unordered_map<std::int64_t, WhatsAppMember> &members);

    // A date of the store (seconds since 2001, REAL): "" for none (0 and
    // below, 4e9 and above, NULL).
    std::string Date(const DeviceDatabase::Row &row, const char *column);

private:
    std::string Sender(const DeviceDatabase::Row &row, const std::unordered_map<std::int64_t, WhatsAppMember> &members);
    void PutAttachment(ResultSink &sink, const DeviceDatabase::Row &row, std::int64_t type);
    void PutReactions(ResultSink &sink, std::string_view receipt);

    const Catalogue &catalogue;
    const WhatsAppStore &store;
    WhatsAppNames &names;
    LocalClock clock;
    std::unordered_map<std::string_view, std::size_t> files; // the media folder's, read at the first attachment
    bool filesRead = false;
};

} // namespace br

#endif

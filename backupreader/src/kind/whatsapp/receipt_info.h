/*
** The protobuf blobs of a WhatsApp message: ZWAMESSAGEINFO.ZRECEIPTINFO,
** whose field 7 lists the reactions (each the reacted message's key, the
** reactor's JID, the emoji and a time in milliseconds), and a media item's
** ZMETADATA, whose field 5 holds the stanza id of the message a reply
** quotes.  The numbering inside a reaction is not documented: its parts are
** told apart by what they hold (a JID, an emoji, a time), and a part that is
** not there stays unknown: an entry without a reactor names none.
*/
#ifndef RECEIPT_INFO_H
#define RECEIPT_INFO_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace br {

struct WhatsAppReaction {
    std::string emoji;
    std::string by;               // the reactor's JID, or ""
    std::int64_t milliseconds = 0; // since 1970, or 0
};

// The reactions in effect: a withdrawn one (no emoji) is left out.
std::vector<WhatsAppReaction> ReadReactions(std::string_view receiptInfo);

// The stanza id a reply's media item quotes, or "".
std::string QuotedStanzaId(std::string_view metadata);

} // namespace br

#endif

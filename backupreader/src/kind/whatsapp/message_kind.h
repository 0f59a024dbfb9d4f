/*
** What a row of ZWAMESSAGE is, by its ZMESSAGETYPE: the kind a message
** says it is beside its text ("picture", "voice note", ...), and whether a
** media item of the row is an attachment.  A type this reader does not know
** is "unsupported" with its number, never dropped.
*/
#ifndef MESSAGE_KIND_H
#define MESSAGE_KIND_H

#include <cstdint>
#include <string>

namespace br {

// "" for text (type 0), else the kind's name.
std::string WhatsAppKind(std::int64_t type);

// Whether the row's media item is a file the message carries (a picture, a
// document, ...) rather than a location, a card or a reply's carrier.
bool CarriesFile(std::int64_t type);

enum : std::int64_t { kWhatsAppText = 0, kWhatsAppContact = 4, kWhatsAppLocation = 5, kWhatsAppGroupEvent = 6 };

} // namespace br

#endif

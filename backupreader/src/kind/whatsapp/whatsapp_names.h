/*
** The names WhatsApp shows, in its order: the phone's address book (by the
** number of the JID), WhatsApp's own (ContactsV2), the partner name of the
** one-to-one chat with the JID, the name a group keeps for its member, the
** push name the person gave themselves (shown with "~"), the number.
*/
#ifndef WHATSAPP_NAMES_H
#define WHATSAPP_NAMES_H

#include <string>
#include <string_view>
#include <unordered_map>

namespace br {

class Catalogue;
class Contact;
class DeviceDatabase;

// "+<digits>" for a person's JID ("<digits>@s.whatsapp.net"), else "".
std::string JidNumber(std::string_view jid);

// What a chat is by its JID: "one-to-one", "group", "broadcast", "status", "channel".
const char *ChatKindOf(std::string_view jid);

class WhatsAppNames {
public:
    // addressBook may be null.
    WhatsAppNames(Contact *addressBook, const Catalogue &catalogue) : addressBook(addressBook), catalogue(catalogue) {}

    // Push names and partner names of the store chats; ContactsV2 where contacts is open.
    void Read(DeviceDatabase &chats, DeviceDatabase &contacts);

    // The name of jid; member: the group's name for it, or "".
    std::string NameOf(const std::string &jid, const std::string &member);

    // The name only the address books give, or "".
    std::string BookName(const std::string &jid);

private:
    Contact *addressBook;
    const Catalogue &catalogue;
    std::unordered_map<std::string, std::string> contactsV2, partners, pushNames, books;
};

} // namespace br

#endif

/*
** WhatsApp and WhatsApp Business: their ChatStorage.sqlite (a Core Data
** store, with its -wal) in the app group's domain, or in the app's own
** domain as old builds kept it.  One conversation per chat session, shaped
** as a Messages conversation is, with "app", "chat", "members" and
** "archived" beside; null when the backup holds no store of either app.
*/
#ifndef WHATSAPP_H
#define WHATSAPP_H

#include "base/kind.h"

namespace br {

class Catalogue;
class Contact;

class WhatsApp : public StreamedKind {
public:
    void SetContact(Contact *linked) { contact = linked; }

    bool ScanTo(const Catalogue *manifest, std::int32_t flag, ResultSink &sink) override;

private:
    Contact *contact = nullptr;
};

// True when WhatsApp's domain is in the backup without ChatStorage.sqlite:
// the chats are in WhatsApp's own (encrypted) backup instead.
bool WhatsAppChatsElsewhere(const Catalogue &catalogue);

} // namespace br

#endif

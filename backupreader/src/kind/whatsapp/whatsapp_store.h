/*
** Where a WhatsApp app keeps its files in a backup.
*/
#ifndef WHATSAPP_STORE_H
#define WHATSAPP_STORE_H

namespace br {

struct WhatsAppStore {
    const char *app;      // "WhatsApp" or "WhatsApp Business"
    const char *domain;
    const char *chats;    // ChatStorage.sqlite's path in the domain
    const char *contacts; // ContactsV2.sqlite's
    const char *media;    // the folder ZMEDIALOCALPATH is relative to, with its "/"
};

extern const WhatsAppStore kWhatsAppStores[3];

} // namespace br

#endif

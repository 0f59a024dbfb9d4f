#include "kind/whatsapp/whatsapp.h"

#include "catalogue/catalogue.h"
#include "kind/device_database.h"
#include "kind/whatsapp/whatsapp_chats.h"
#include "kind/whatsapp/whatsapp_names.h"
#include "kind/whatsapp/whatsapp_store.h"
#include "result/result_sink.h"

namespace br {

const WhatsAppStore kWhatsAppStores[3] = {
    {"WhatsApp", "AppDomainGroup-group.net.whatsapp.WhatsApp.shared", "ChatStorage.sqlite", "ContactsV2.sqlite",
     "Message/"},
    {"WhatsApp Business", "AppDomainGroup-group.net.whatsapp.WhatsAppSMB.shared", "ChatStorage.sqlite",
     "ContactsV2.sqlite", "Message/"},
    // Old builds kept the store and its media in the app's own domain.
    {"WhatsApp", "AppDomain-net.whatsapp.WhatsApp", "Documents/ChatStorage.sqlite", "Documents/ContactsV2.sqlite",
     "Library/"},
};

bool WhatsApp::ScanTo(const Catalogue *manifest, std::int32_t, ResultSink &sink)
{
    const Catalogue &catalogue = *VelCheck(manifest);
    bool any = false;
    for (const WhatsAppStore &store : kWhatsAppStores) {
        DeviceDatabase chats(catalogue, store.domain, store.chats);
        if (!chats.IsOpen())
            continue;
        if (!any)
            sink.BeginArray();
        any = true;
        DeviceDatabase contacts(catalogue, store.domain, store.contacts);
        WhatsAppNames names(contact, catalogue);
        names.Read(chats, contacts);
        WhatsAppChats(chats, catalogue, store, names).Put(sink, recoveredRows);
    }
    if (any)
        sink.End();
    return any;
}

bool WhatsAppChatsElsewhere(const Catalogue &catalogue)
{
    for (const WhatsAppStore &store : kWhatsAppStores)
        if (catalogue.Find(store.domain, store.chats) != Catalogue::npos)
            return false;
    // By the records' own domain: a Manifest.mbdb's lookups match any domain.
    for (const WhatsAppStore &store : kWhatsAppStores)
        for (const auto &file : catalogue.FilesUnder(store.domain, ""))
            if (catalogue.File(file.second).domain == store.domain)
                return true;
    return false;
}

} // namespace br

/*
** The two exported functions: everything else in the library is hidden.
*/
#include <cstdlib>

#include "ib/backup_list.h"
#include "ib/unlock.h"
#include "kind/private_copy.h"
#include "kind/whatsapp/whatsapp.h"

extern "C" __attribute__((visibility("default"))) RecoveryService *CreateDataRecoveryService(void)
{
    RecoveryService *service = static_cast<RecoveryService *>(std::malloc(sizeof(RecoveryService)));
    if (service == nullptr)
        return nullptr;
    service->ListBackups = br::ListBackups;
    service->FreeBackupList = br::FreeBackupList;
    service->ScanKind = br::ScanKind;
    service->ListBackupsIn = br::ListBackupsInFolder;
    service->UnlockBackup = br::UnlockBackup;
    service->PrepareFile = br::PrepareFile;
    service->ScanKindTo = br::ScanKindTo;
    service->RemovePrivateFolders = br::RemovePrivateFolders;
    service->WhatsAppChatsElsewhere = [](BackupEntry *entry) -> int32_t {
        return entry != nullptr && br::WhatsAppChatsElsewhere(br::EntryCatalogue(*entry)) ? 1 : 0;
    };
    return service;
}

// Frees the table alone: backup lists must be released through FreeBackupList.
extern "C" __attribute__((visibility("default"))) void FreeiDeviceBackupService(RecoveryService *service)
{
    std::free(service);
}

/* The public header as a C program sees it: this file only has to compile as C. */
#include "backupreader.h"

int CHeaderCountBackupsIn(const char *folder)
{
    RecoveryService *service = CreateDataRecoveryService();
    int count = 0;
    BackupEntry *list = service->ListBackupsIn(folder);
    for (const BackupEntry *entry = list; entry != 0; entry = entry->next)
        ++count;
    service->FreeBackupList(list);
    FreeiDeviceBackupService(service);
    return count;
}

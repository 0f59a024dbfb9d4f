/*
** Unlocking an encrypted backup entry with its password: the operation behind
** the service table's UnlockBackup.
*/
#ifndef UNLOCK_H
#define UNLOCK_H

#include "backupreader.h"

namespace br {

int32_t UnlockBackup(BackupEntry *entry, const char *password, int (*progress)(double done, void *context),
                     void *context);

} // namespace br

#endif

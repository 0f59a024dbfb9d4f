/*
** The facts a backup folder tells about itself, beside its catalogue:
** Info.plist (written by the computer), Manifest.plist and Status.plist
** (written by the device).
*/
#ifndef BACKUP_FACTS_H
#define BACKUP_FACTS_H

#include "backupreader.h"

namespace br {

// Fills the facts of entry, whose folderPath is set; a plist that is missing
// or unreadable leaves its facts null or at their "unknown" values.
void ReadBackupFacts(BackupEntry &entry);

} // namespace br

#endif

/*
** The facts a backup folder tells about itself, beside its catalogue:
** Info.plist (written by the computer), Manifest.plist and Status.plist
** (written by the device).
*/
#ifndef BACKUP_FACTS_H
#define BACKUP_FACTS_H

#include <string>

#include "backupreader.h"

namespace br {

// Fills the facts of entry from the backup at folder (ending in "/"); a plist
// that is missing or unreadable leaves its facts null or at their "unknown"
// values.
void ReadBackupFacts(BackupEntry &entry, const std::string &folder);

} // namespace br

#endif

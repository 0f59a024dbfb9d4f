/*
** Backup discovery and the dispatch of category scans: the operations behind
** the service table.
*/
#ifndef BACKUP_LIST_H
#define BACKUP_LIST_H

#include <string>

#include "backupreader.h"

namespace br {

// One entry per sub-folder of root (which ends in "/"), in byte order of
// the names, each with its Info.plist facts and parsed catalogue; null when
// root cannot be listed or has no sub-folder.
BackupEntry *ListBackupsIn(const std::string &root);

BackupEntry *ListBackups();
void FreeBackupList(BackupEntry *first);
plist_t ScanKind(BackupEntry *entry, KindSelector kind);

} // namespace br

#endif

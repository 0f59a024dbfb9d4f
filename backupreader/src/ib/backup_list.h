/*
** Backup discovery and the dispatch of category scans: the operations behind
** the service table.
*/
#ifndef BACKUP_LIST_H
#define BACKUP_LIST_H

#include <string>

#include "backupreader.h"

namespace br {

class Catalogue;

// One entry per sub-folder of root (which ends in "/"), in byte order of
// the names, each with its facts; null when root cannot be
// listed or has no sub-folder.  With backupsOnly, sub-folders that hold no
// backup file (IsBackupFolder) are left out.
BackupEntry *ListBackupsIn(const std::string &root, bool backupsOnly = false);

// folder itself when it is a backup, else the backups among its sub-folders:
// a folder the user picked may hold anything besides backups.
BackupEntry *ListBackupsInFolder(const char *folder);

// The entry of root's sub-folder name as ListBackupsIn(root) lists it, alone:
// the other backups' facts are not read.  Null when there is no such folder.
BackupEntry *ListBackupNamed(const std::string &root, const std::string &name);

// The entry's catalogue, read the first time it is asked for: a list shows
// at once however many records its backups hold, and holds none of them
// until a backup is opened.  catalogueProblem then says what the reading
// found.  Like every scan, not to be called from two threads at once.
Catalogue &EntryCatalogue(BackupEntry &entry);

// Replaces entry's catalogueProblem; "" clears it.
void SetCatalogueProblem(BackupEntry &entry, const std::string &problem);

// folder with its links followed, ending in "/": the path its files are
// opened by.
std::string ResolvedFolder(const std::string &folder);

// True when folder (ending in "/") holds one of the files of a backup.
bool IsBackupFolder(const std::string &folder);

// Why folder (ending in "/") cannot be read as a backup: "no such folder",
// "not a folder", "permission denied: PATH" naming the folder or the file of
// it that this user may not read, "not a backup folder (...)"; "" when it
// can be.
std::string BackupFolderProblem(const std::string &folder);

BackupEntry *ListBackups();
void FreeBackupList(BackupEntry *first);
plist_t ScanKind(BackupEntry *entry, KindSelector kind);

class ResultSink;
// The same result handed to sink as it is made; false where ScanKind gives null.
bool ScanKindTo(BackupEntry *entry, KindSelector kind, ResultSink &sink);
int32_t ScanKindTo(BackupEntry *entry, KindSelector kind, const ScanVisitor *visitor, void *context);
int32_t PrepareFile(BackupEntry *entry, const char *path);

} // namespace br

#endif

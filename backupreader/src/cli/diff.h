/*
** backupreader-cli diff: two backups of one device compared category by
** category, each item matched by an identity that stays from one backup to
** the next: what only the older holds (gone since), what only the newer
** holds, what changed (which keys, both values) and how many are the same.
*/
#ifndef CLI_DIFF_H
#define CLI_DIFF_H

#include <string>
#include <vector>

#include "backupreader.h"

// "" when older and newer are backups of one device (the same "Target
// Identifier", or the same "Serial Number", which sets bySerial), else why not.
std::string SameDevice(const BackupEntry &older, const BackupEntry &newer, bool &bySerial);

// Writes one JSON object keyed by the categories of kinds.
void PrintDiff(BackupEntry &older, BackupEntry &newer, const std::vector<KindSelector> &kinds);

#endif

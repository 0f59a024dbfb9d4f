/*
** The sample backups: four believable device backups with every category,
** made by our own code, for the README's run command, the program's first
** look and the tests that need a whole backup.
*/
#ifndef SAMPLE_BACKUP_H
#define SAMPLE_BACKUP_H

#include <string>

namespace test {

extern const char kSamplePhoneFolder[];
extern const char kSamplePadFolder[];
extern const char kSampleModernFolder[]; // iOS 17 layout, listed first
extern const char kSampleEncryptedFolder[]; // encrypted, listed last
extern const char kSamplePassword[];

// Writes the four sample backups under root, which ends in "/".

void WriteSampleBackups(const std::string &root);

} // namespace test

namespace test {

// An encrypted backup of iOS 16 named name under root, holding one note
// "Locked note" and one picture, its password password; for the tests of
// unlocking.
void WriteLockedNotesBackup(const std::string &root, const std::string &name, const std::string &password);

} // namespace test

#endif

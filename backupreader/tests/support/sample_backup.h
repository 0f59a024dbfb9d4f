/*
** The sample backups: three believable device backups with every category,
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

// Writes the three sample backups under root, which ends in "/".

void WriteSampleBackups(const std::string &root);

} // namespace test

#endif

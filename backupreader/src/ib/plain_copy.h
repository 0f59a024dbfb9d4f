/*
** A plain copy of a backup, as a backup made without a password would be:
** the same folder layout and stored names, Manifest.plist no longer saying it
** is encrypted and without the keys, the catalogue readable and without file
** keys, and each stored file decrypted (Catalogue::WriteFile).  Any tool that
** reads plain backups reads the copy.
*/
#ifndef PLAIN_COPY_H
#define PLAIN_COPY_H

#include <string>

#include "catalogue/catalogue.h"

namespace br {

// Writes into out (an empty folder, ending in "/") all of the copy but the
// stored files: Info.plist and Status.plist as they are, the plain
// Manifest.plist and the plain catalogue.  False, with problem said, when one
// cannot be written.
bool WritePlainFacts(const std::string &folder, const Catalogue &catalogue, const std::string &out,
                     std::string &problem);

// Manifest.plist of folder rewritten for a plain backup: IsEncrypted false, no
// BackupKeyBag, no ManifestKey, the rest as it was.  Empty when it cannot be
// read as a dictionary.
std::string PlainManifestPlist(const std::string &folder);

} // namespace br

#endif

/*
** backupreader-cli decrypt: a plain copy of a backup in a new folder, the
** layout and stored names kept, so that tools that read only plain backups
** read it.  Of an encrypted backup every stored file is decrypted straight
** into the copy, and Manifest.plist and the catalogue lose their keys.
*/
#ifndef DECRYPT_H
#define DECRYPT_H

#include <string>

#include "catalogue/catalogue.h"

// Writes the plain copy of catalogue's backup into out; says on standard
// error what could not be copied.  The exit code: 0, kCannotWrite when out
// is not a new or empty folder or the copy's own files cannot be written,
// kNotAllCopied when a stored file could not be copied.
int DecryptBackup(const br::Catalogue &catalogue, const std::string &out);

#endif

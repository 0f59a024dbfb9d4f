/*
** backupreader-cli extract: the stored files of a backup copied out as a
** tree OUT/<domain>/<path on the device>, decrypted when the backup is
** encrypted, with the device's modification times.  Names come from the
** backup and may be hostile: each part of a path is made a plain name ("."
** and ".." cannot climb, "/" cannot root it, control characters become "_"),
** and OUT is a folder of our own, new or empty, so nothing else is written.
*/
#ifndef EXTRACT_H
#define EXTRACT_H

#include <string>
#include <vector>

#include "catalogue/catalogue.h"

// Copies the files of catalogue that fall under one of prefixes ("DOMAIN" or
// "DOMAIN/PATH-PREFIX", a whole name at a time; every file when there is
// none) into out.  Says on standard error what could not be copied; the exit
// code: 0, kCannotWrite when out cannot be made or is a folder that is not
// empty, kNotAllCopied when a file could not be copied.
int ExtractFiles(const br::Catalogue &catalogue, const std::string &out, const std::vector<std::string> &prefixes);

// A name from a backup as one plain part of a path.
std::string SafePathPart(std::string_view name);

#endif

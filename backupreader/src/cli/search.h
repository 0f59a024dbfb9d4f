/*
** backupreader-cli search: every text of every item of every category that
** holds a text, compared as people read them (case and accents aside: "Cafe"
** finds "CAFÉ"), a JSON line each.
*/
#ifndef CLI_SEARCH_H
#define CLI_SEARCH_H

#include <string>
#include <string_view>

#include "backupreader.h"

// text without case and accents (ICU: decomposed, its marks dropped, case folded).
std::string SearchFolded(std::string_view text);

// Writes a line per matching text of entry's items to standard output.
void PrintSearch(BackupEntry &entry, const std::string &needle);

#endif

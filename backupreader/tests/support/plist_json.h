/*
** A scan result's tree as the JSON that `backupreader-cli scan` prints for it,
** without the final newline.
*/
#ifndef TEST_PLIST_JSON_H
#define TEST_PLIST_JSON_H

#include <string>
#include <plist/plist.h>

std::string PlistToJson(plist_t node);

#endif

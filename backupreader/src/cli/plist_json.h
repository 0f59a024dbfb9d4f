/*
** Writes a property-list tree as JSON: dictionaries as objects with their keys
** in insertion order, integers as numbers, a null tree as null.
*/
#ifndef PLIST_JSON_H
#define PLIST_JSON_H

#include <cstdio>
#include <string>
#include <plist/plist.h>

std::string PlistToJson(plist_t node);

// The same JSON and a newline, written to file as it is made.
void WritePlistJson(plist_t node, FILE *file);

#endif

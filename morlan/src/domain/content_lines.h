/*
** The content lines that vCard (RFC 6350) and iCalendar (RFC 5545) share:
** "NAME;PARAMS:value", text values escaped, folded at 75 octets without
** splitting a UTF-8 character, each ended by CRLF.
*/
#ifndef CONTENT_LINES_H
#define CONTENT_LINES_H

#include <string>

// A text value with backslash, comma, semicolon and line breaks escaped.
std::string EscapeText(const std::string &text);

// A URI value: as given, without control characters (a line break would start a property of its own).
std::string UriValue(const std::string &uri);

// True when uri's scheme is one a calendar or address book may open:
// http, https, mailto or tel (any case).
bool IsSafeUri(const std::string &uri);

// Appends "name:value" to out, folded and ended by CRLF; value as given (already escaped).
void AppendLine(std::string &out, const std::string &name, const std::string &value);

#endif

/*
** The library's small toolbox: date and duration texts in the one format that
** every scanner result uses, string cleaning for database values, and
** result-building helpers.  Texts are returned as std::string; "no text" is the
** empty string.
*/
#ifndef UTILS_H
#define UTILS_H

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <plist/plist.h>

// Local time of a count of seconds since 1970-01-01 00:00:00 UTC, as
// "YYYY-MM-DD hh:mm:ss".  Times the C library cannot break down give "".
std::string FormatUnixTime(std::int64_t seconds);

// 2001-01-01 00:00:00 UTC, the origin of the device's dates, in Unix seconds.
const std::int64_t kMacEpochInUnixTime = 978307200;

// Local time of a count of seconds since 2001-01-01 00:00:00 UTC (a moment,
// as the device stores it), as FormatUnixTime writes it; "" past the range
// of time_t.
std::string FormatMacTime(std::int64_t seconds);

// The same count read as a floating time, the wall clock it shows in UTC:
// the device stores all-day items so, to keep their date in every zone.
std::string FormatFloatingMacTime(std::int64_t seconds);

// The UTC calendar date of seconds since 2001-01-01, as "YYYY-MM-DD".
std::string FormatMacDate(std::int64_t seconds);

// t as "YYYY-MM-DD hh:mm:ss".
std::string FormatTm(const std::tm &t);

// "hh:mm:ss", hours not limited to two digits.
std::string FormatDuration(std::uint32_t seconds);

// True when text ends in suffix.
bool EndsWith(std::string_view text, std::string_view suffix);

// A copy of text, or "" for null.
std::string MakeString(const char *text);

// True when every character of text is a decimal digit or equals other.
bool IsDigitsOr(const char *text, char other);

// The tokens of text between runs of delimiters (strtok rules), joined with
// separator (nothing when null).  "" when there is no token.
std::string JoinTokens(const char *text, const char *delimiters, const char *separator);

// Leading decimal integer with an optional sign, 0 when there are no digits,
// as atoi reads it but without overflow: out-of-range values saturate.
std::int64_t ReadInteger(const char *text);

// True when text is well-formed UTF-8 (no overlong forms, surrogates or
// code points past U+10FFFF).
bool IsValidUtf8(std::string_view text);

// The length of the well-formed UTF-8 sequence at the start of text (1 for
// ASCII), or 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view text);
// text with each byte that does not belong to a well-formed sequence
// replaced by U+FFFD.
std::string ToValidUtf8(std::string_view text);

// A string node of text up to its first NUL, made valid UTF-8.
plist_t NewTextNode(const char *text);

// Inserts key with a string value (NewTextNode); null text is stored as "".
void DictSetString(plist_t dict, const char *key, const char *text);
void DictSetString(plist_t dict, const char *key, const std::string &text);

#endif

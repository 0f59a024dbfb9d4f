/*
** Shared helpers of the backup reader.  A stored date is a moment: its text
** is the C library's broken-down local time of it, so the same moment reads
** differently in different time zones, as it does on the device's own
** screens.  Floating times and dates without a time of day read alike in
** every zone.
*/
#include "util/utils.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "base/veltool.h"

// Every record has dates: they are written digit by digit, as printf's
// "%.4d-%.2d-%.2d %.2d:%.2d:%.2d" would write them.
std::string FormatTm(const std::tm &t)
{
    const long year = t.tm_year + 1900L;
    // Other years do not fit the fixed 19 characters: 10000 needs five digits and a negative year
    // a sign.
    if (year < 0 || year > 9999) {
        char text[48];
        std::snprintf(text, sizeof text, "%.4ld-%.2d-%.2d %.2d:%.2d:%.2d", year, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                      t.tm_min, t.tm_sec);
        return text;
    }
    char text[19];
    // Fills from the last digit back, so small values get leading zeros: put(5, 3, 2) writes 03 at
    // positions 5 and 6. Digits beyond the width are dropped, which is why the year is checked
    // first.
    auto put = [&text](int at, long value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = static_cast<char>('0' + value % 10);
    };
    put(0, year, 4);
    text[4] = '-';
    put(5, t.tm_mon + 1, 2);
    text[7] = '-';
    put(8, t.tm_mday, 2);
    text[10] = ' ';
    put(11, t.tm_hour, 2);
    text[13] = ':';
    put(14, t.tm_min, 2);
    text[16] = ':';
    put(17, t.tm_sec, 2);
    // text has no terminating NUL, so its length must be given.
    return std::string(text, sizeof text);
}

namespace {

std::string FormatLocal(std::time_t when)
{
    std::tm t;
    if (localtime_r(&when, &t) == nullptr)
        return std::string();
    return FormatTm(t);
}

} // namespace

std::string FormatUnixTime(std::int64_t seconds)
{
    return FormatLocal(static_cast<std::time_t>(seconds));
}

std::string FormatMacTime(std::int64_t seconds)
{
    std::int64_t unix = 0;
    // A stored value near the 64-bit limit would overflow when moved to the Unix epoch; it gives
    // an empty text instead.
    if (__builtin_add_overflow(seconds, kMacEpochInUnixTime, &unix))
        return std::string();
    return FormatUnixTime(unix);
}

// Broken down by gmtime_r, so no zone offset enters. Overflow, or a year that gmtime_r cannot
// hold, gives an empty text.
std::string FormatFloatingMacTime(std::int64_t seconds)
{
    std::int64_t unix = 0;
    std::tm t;
    if (__builtin_add_overflow(seconds, kMacEpochInUnixTime, &unix))
        return std::string();
    const std::time_t when = static_cast<std::time_t>(unix);
    return gmtime_r(&when, &t) != nullptr ? FormatTm(t) : std::string();
}

std::string FormatMacDate(std::int64_t seconds)
{
    // Ten characters are the date part of a four-digit year; an empty text stays empty.
    return FormatFloatingMacTime(seconds).substr(0, 10);
}

// Gives 3725 as 01:02:05. Hours do not wrap into days, so they may take more than two digits, up
// to seven for the largest input.
std::string FormatDuration(std::uint32_t seconds)
{
    std::string text = std::to_string(seconds / 3600);
    if (text.size() < 2)
        text.insert(0, 1, '0');
    const unsigned minutes = seconds % 3600 / 60, rest = seconds % 60;
    const char tail[] = {':', static_cast<char>('0' + minutes / 10), static_cast<char>('0' + minutes % 10),
                         ':', static_cast<char>('0' + rest / 10), static_cast<char>('0' + rest % 10)};
    return text.append(tail, sizeof tail);
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string MakeString(const char *text)
{
    return text != nullptr ? std::string(text) : std::string();
}

// Null and empty texts pass, as does a text made of other alone, so a caller that needs a digit
// must check for one.
bool IsDigitsOr(const char *text, char other)
{
    for (const char *p = text; p != nullptr && *p != '\0'; ++p)
        if ((*p < '0' || *p > '9') && *p != other)
            return false;
    return true;
}

// Runs of delimiters count as one, and those at either end leave nothing: ",a,,b," split at commas
// and joined with ";" gives "a;b". A null separator joins the tokens directly.
std::string JoinTokens(const char *text, const char *delimiters, const char *separator)
{
    std::string joined;
    if (text == nullptr)
        return joined;
    const char *p = text;
    for (;;) {
        p += std::strspn(p, delimiters);
        if (*p == '\0')
            break;
        std::size_t length = std::strcspn(p, delimiters);
        if (!joined.empty() && separator != nullptr)
            joined += separator;
        joined.append(p, length);
        p += length;
    }
    return joined;
}

// Reads the leading number and ignores what follows, so 12ab gives 12; null, or text without a
// leading number, gives 0.
std::int64_t ReadInteger(const char *text)
{
    if (text == nullptr)
        return 0;
    long long value = std::strtoll(text, nullptr, 10);
    // strtoll also skips leading white space and saturates on overflow.
    return static_cast<std::int64_t>(value);
}

// Gives the length of the sequence that text begins with, or 0 when it is malformed or cut off.
// text must not be empty, as its first byte is read unchecked.
std::size_t Utf8SequenceLength(std::string_view text)
{
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF; // bounds of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The second byte's bounds shut out overlong forms (below E0 A0 and F0 90), surrogates
        // (above ED 9F) and code points past U+10FFFF (above F4 8F).
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}


bool IsValidUtf8(std::string_view text)
{
    // Most text is ASCII: runs of it are passed over without decoding.
    const char *p = text.data(), *end = p + text.size();
    while (p < end) {
        if (static_cast<unsigned char>(*p) < 0x80) {
            ++p;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(std::string_view(p, static_cast<std::size_t>(end - p)));
        if (length == 0)
            return false;
        p += length;
    }
    return true;
}

// Replaces one bad byte at a time and tries again at the next, so valid text after damage
// survives: the cut-off pair E2 82 becomes two replacement characters. Each takes three bytes, so
// the result can be longer than the input.
std::string ToValidUtf8(std::string_view text)
{
    std::string valid;
    valid.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0) {
            valid += "\xEF\xBF\xBD";
            text.remove_prefix(1);
        } else {
            valid.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return valid;
}

plist_t NewTextNode(const char *text)
{
    const std::string_view view(text != nullptr ? text : "");
    // view.data() ends in NUL because the view covers a whole C string, and the temporary lives
    // until the call returns.
    return plist_new_string(IsValidUtf8(view) ? view.data() : ToValidUtf8(view).c_str());
}

void DictSetString(plist_t dict, const char *key, const char *text)
{
    plist_dict_set_item(dict, key, NewTextNode(text));
}

void DictSetString(plist_t dict, const char *key, const std::string &text)
{
    // Passed on as a C string, so a NUL inside text ends the stored value.
    plist_dict_set_item(dict, key, NewTextNode(text.c_str()));
}

/*
 * Prepares text and addresses for address book and calendar files and writes them as folded lines.
 * Values go through EscapeText or UriValue first, since AppendLine folds but does not escape.
 */
#include "domain/content_lines.h"

#include <cctype>

std::string EscapeText(const std::string &text)
{
    std::string escaped;
    // The carriage return of a CRLF adds nothing, because the line feed after it gives the escape;
    // a lone one gives an escape itself.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' || c == ',' || c == ';')
            escaped += std::string("\\") + c;
        else if (c == '\r')
            escaped += text.compare(i, 2, "\r\n") == 0 ? "" : "\\n";
        else if (c == '\n')
            escaped += "\\n";
        else
            escaped += c;
    }
    return escaped;
}

std::string UriValue(const std::string &uri)
{
    std::string value;
    for (char c : uri)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            value += c;
    return value;
}

bool IsSafeUri(const std::string &uri)
{
    // Text without a colon has no scheme and is refused.
    const std::size_t colon = uri.find(':');
    if (colon == std::string::npos)
        return false;
    std::string scheme = uri.substr(0, colon);
    for (char &c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "tel";
}

void AppendLine(std::string &out, const std::string &name, const std::string &value)
{
    const std::string line = name + ":" + value;
    // A line of 160 ASCII bytes comes out as 75, 74 and 11 bytes, the last two each behind a space
    // that counts towards the 75.
    std::size_t start = 0, room = 75;
    while (line.size() - start > room) {
        std::size_t cut = start + room;
        while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut; // never inside a UTF-8 character
        out.append(line, start, cut - start).append("\r\n ");
        start = cut;
        room = 74; // a continuation line starts with its space
    }
    out.append(line, start, std::string::npos).append("\r\n");
}

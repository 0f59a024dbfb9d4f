/*
 * Turns stored note and message text into readable text. NoteText first looks for a known HTML tag
 * and returns the body untouched without one; otherwise it walks the bytes once, passing tags to
 * AddTag and entities to AppendEntity, which both append to the same output string. Line breaks
 * depend on what that string already ends with. WithoutPlaceholders works separately, on message
 * text.
 */
#include "base/note_text.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace {

bool SameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The tags a note body of HTML holds; a plain note may hold "<" and ">".
const char *const kTags[] = {"div", "p",    "br",   "span", "b",  "i",  "u",  "ul", "ol", "li", "font",
                             "html", "body", "h1", "h2",   "h3", "h4", "h5", "h6"};

// True when body holds "<" or "</" and a known tag name ended by a space,
// "/" or ">".
bool HasHtmlTag(std::string_view body)
{
    for (std::size_t at = body.find('<'); at != std::string_view::npos; at = body.find('<', at + 1)) {
        std::size_t start = at + 1;
        if (start < body.size() && body[start] == '/')
            ++start;
        std::size_t end = start;
        while (end < body.size() && std::isalnum(static_cast<unsigned char>(body[end])))
            ++end;
        // The name must be whole: "<br/>" yields "br" and counts, while "<bread>" yields "bread"
        // and does not.
        if (end == body.size() || !(std::isspace(static_cast<unsigned char>(body[end])) || body[end] == '/' ||
                                    body[end] == '>'))
            continue;
        for (const char *tag : kTags)
            if (SameLetters(body.substr(start, end - start), tag))
                return true;
    }
    return false;
}

// Breaks the line only if one is open, so the "</div><div>" between two blocks gives one break,
// not two, and a leading block gives none.
void EndLine(std::string &text)
{
    if (!text.empty() && text.back() != '\n')
        text += '\n';
}

void AppendUtf8(std::string &text, unsigned long code)
{
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        // The lead byte holds the top bits and each following byte six more: 0xA0 becomes C2 A0.
        text += static_cast<char>(0xC0 | code >> 6);
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | code >> 12);
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | code >> 18);
        text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Appends the character of an entity without its '&' and ';'; false when
// the entity is unknown.
bool AppendEntity(std::string_view name, std::string &text)
{
    static const struct {
        const char *name;
        unsigned long code;
    } named[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
    for (const auto &entity : named)
        if (SameLetters(name, entity.name)) {
            AppendUtf8(text, entity.code);
            return true;
        }
    if (name.size() < 2 || name[0] != '#')
        return false;
    // "#65" and "#x41" both stand for "A".
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string digits(name.substr(hex ? 2 : 1));
    // strtoul would skip leading spaces and accept a sign, so the first character is checked here.
    if (digits.empty() || !std::isxdigit(static_cast<unsigned char>(digits[0])))
        return false;
    char *end = nullptr;
    const unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
    // Refuses trailing characters, zero, surrogates and values beyond Unicode; a number too large
    // for strtoul comes back as its maximum and fails the range test too.
    if (*end != '\0' || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
        return false;
    AppendUtf8(text, code);
    return true;
}

// A line break for <br>, and blocks on lines of their own.
void AddTag(std::string_view tag, std::string &text)
{
    const bool closing = !tag.empty() && tag[0] == '/';
    std::string_view name = closing ? tag.substr(1) : tag;
    // Cuts off attributes and a self-closing slash. npos is the largest value, so min picks
    // whichever delimiter exists or comes first, and keeps the whole name when there is neither.
    name = name.substr(0, std::min(name.find(' '), name.find('/')));
    if (SameLetters(name, "br") && !closing)
        text += '\n';
    else if (SameLetters(name, "div") || SameLetters(name, "p") || SameLetters(name, "li"))
        EndLine(text);
}

} // namespace

// "Title<div>Body</div><div><br></div>" grows to "Title", a break, "Body", a break from "</div>"
// and another from "<br>"; the final trim leaves the two lines without the trailing breaks.
std::string NoteText(const std::string &body)
{
    if (!HasHtmlTag(body))
        return body;
    std::string text;
    for (std::size_t at = 0; at < body.size(); ++at) {
        if (body[at] == '<' || body[at] == '&') {
            const char end = body[at] == '<' ? '>' : ';';
            std::size_t close = at;
            // An entity is short; a tag may be long.  Characters are counted
            // as the device wrote them: an entity holds ASCII alone.
            while (close < body.size() && body[close] != end && (end == '>' || close - at < 12))
                ++close;
            // Without its closing character, a "<" or "&" falls through and is copied as ordinary
            // text, so "AT&T" survives.
            if (close < body.size() && body[close] == end) {
                const std::string_view inside = std::string_view(body).substr(at + 1, close - at - 1);
                // A tag outside AddTag's names vanishes while the text around it stays; an unknown
                // entity is copied whole, with its "&" and ";".
                if (end == '>')
                    AddTag(inside, text);
                else if (!AppendEntity(inside, text))
                    text.append(body, at, close - at + 1);
                // Lands on the closing character, which the loop's increment then steps past.
                at = close;
                continue;
            }
        }
        text += body[at];
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::string WithoutPlaceholders(std::string text)
{
    static const char kPlaceholder[] = "\xEF\xBF\xBC";
    std::size_t at = text.find(kPlaceholder);
    // Text without a placeholder keeps its own surrounding space; only text that had one is
    // trimmed.
    if (at == std::string::npos)
        return text;
    // The search resumes at the same offset because the erase moves the next character there;
    // sizeof counts the NUL, hence the minus one.
    for (; at != std::string::npos; at = text.find(kPlaceholder, at))
        text.erase(at, sizeof kPlaceholder - 1);
    static const char kSpace[] = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kSpace);
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

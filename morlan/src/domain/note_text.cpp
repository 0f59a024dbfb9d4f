/*
 * Turns a note body of HTML into plain lines. NoteText walks the body once, giving tags to AddTag
 * and entities to Entity, and copies whatever neither of them claims; a body without a known tag
 * is returned before that, its entities untouched.
 */
#include "domain/note_text.h"

#include <wx/regex.h>

namespace {

// Tags that a note body of HTML holds; a plain note may hold "<" and ">".
bool HasHtmlTag(const wxString &body)
{
    // The name must be followed by a space, "/" or ">", so "a <bc" or "<3" in a plain note does
    // not make it HTML.
    static const wxRegEx tag("<(/?(div|p|br|span|b|i|u|ul|ol|li|font|html|body|h[1-6]))([[:space:]/>])",
                             wxRE_ADVANCED | wxRE_ICASE);
    return tag.Matches(body);
}

void EndLine(wxString &text)
{
    if (!text.empty() && text.Last() != '\n')
        text += '\n';
}

// The character of an entity without its '&' and ';', or "" when unknown.
wxString Entity(const wxString &name)
{
    static const struct {
        const char *name;
        wxUniChar character;
    } named[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
    for (const auto &entity : named)
        if (name.IsSameAs(entity.name, false))
            return wxString(entity.character);
    unsigned long code = 0;
    const bool number = name.StartsWith("#x") || name.StartsWith("#X") ? name.Mid(2).ToULong(&code, 16)
                        : name.StartsWith("#")                          ? name.Mid(1).ToULong(&code, 10)
                                                                        : false;
    // Zero, surrogates and values past the last Unicode code point are no characters; "#x41" gives
    // 0x41, an "A".
    if (!number || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
        return wxString();
    return wxString(wxUniChar(static_cast<wxUint32>(code)));
}

// A line break for <br>, and blocks on lines of their own.
void AddTag(const wxString &tag, wxString &text)
{
    const bool closing = tag.StartsWith("/");
    // The leading "/" has to go first, or BeforeFirst('/') would leave nothing of "/div"; it is
    // there for "br/".
    const wxString name = (closing ? tag.Mid(1) : tag).BeforeFirst(' ').BeforeFirst('/').Lower();
    if (name == "br" && !closing)
        text += '\n';
    else if (name == "div" || name == "p" || name == "li")
        EndLine(text);
}

} // namespace

wxString NoteText(const wxString &body)
{
    if (!HasHtmlTag(body))
        return body;
    wxString text;
    for (wxString::const_iterator at = body.begin(); at != body.end(); ++at) {
        if (*at == '<' || *at == '&') {
            const wxUniChar end = *at == '<' ? '>' : ';';
            wxString::const_iterator close = at;
            // The ";" is sought at most 12 characters on, so a lone "&" does not swallow the text
            // after it; a "<" is followed to the end of the body.
            while (close != body.end() && *close != end && (end == '>' || close - at < 12))
                ++close;
            if (close != body.end() && *close == end) {
                const wxString inside(at + 1, close);
                if (end == '>')
                    AddTag(inside, text);
                else if (const wxString character = Entity(inside); !character.empty())
                    text += character;
                else
                    text += wxString(at, close + 1);
                at = close;
                continue;
            }
        }
        text += *at;
    }
    // "Title<div>Body</div><div><br></div>" has become "Title\nBody\n\n" by now and ends as
    // "Title\nBody".
    while (!text.empty() && (text.Last() == '\n' || text.Last() == ' '))
        text.RemoveLast();
    return text;
}

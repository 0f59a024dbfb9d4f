/*
 * Feeds both the grid and the search from one switch, in VisitRow, which casts a record to its
 * category's type and hands out its row's texts in column order. Collected, they are the cells of
 * a row; lowered and ended with line breaks, they start the text a search looks through, which
 * then gains details that have no cell. The searched text has to go through the same lowering, as
 * the two are compared byte by byte. The casts follow kind alone, so kind must be the category the
 * record belongs to.
 */
#include "window/content/kind_columns.h"

#include <functional>
#include <wx/translation.h>

#include "domain/kind_obj.h"

std::vector<KindColumn> KindColumns(int kind, int gridWidth)
{
    std::vector<KindColumn> columns = kKinds[kind].columns;
    // A width below zero is counted back from the grid's: -500 in a grid 800 wide becomes 300.
    // Only the copy changes, so the next call starts from the declared width again.
    for (KindColumn &column : columns)
        if (column.width < 0)
            column.width += gridWidth;
    return columns;
}

namespace {

// A note's text after its title, which its first line repeats (the title
// may carry marks after it: "(Recently Deleted)").
wxString AfterTitle(const wxString &body, const wxString &title)
{
    const wxString first = body.BeforeFirst('\n').Trim();
    // The title must be the first line, alone or followed by a space: "Milk (Recently Deleted)"
    // fits the first line "Milk", "Milkshake" does not. Every title starts with an empty text, so
    // an empty first line is ruled out beforehand and the body stays whole.
    if (first.empty() || !title.StartsWith(first) || (title.length() > first.length() && title[first.length()] != ' '))
        return body;
    // A body of one line leaves nothing to show beside its title. Trim(false) drops the blank
    // lines between title and text.
    return body.Find('\n') == wxNOT_FOUND ? wxString() : body.AfterFirst('\n').Trim(false);
}

// Hands each text of record's row, in column order, to visit.
template <class Visit> void VisitRow(int kind, const VelBase *record, Visit visit)
{
    // The list holds references, so no text is copied; a reference_wrapper refuses a temporary,
    // which is why computed texts are named variables first.
    auto add = [&visit](std::initializer_list<std::reference_wrapper<const wxString>> texts) {
        for (const wxString &text : texts)
            visit(text);
    };
    switch (kind) {
    case KIND_CALL_HISTORY: {
        const CallHistory *r = static_cast<const CallHistory *>(VelCheck(record));
        add({r->name, r->address, r->date, r->type, r->duration, r->service});
        break;
    }
    case KIND_CONTACTS: {
        const Contact *r = static_cast<const Contact *>(VelCheck(record));
        const wxString more = wxGetTranslation("...");
        add({r->name, r->organization, r->department, r->note, r->birthday, r->jobTitle, r->nickName,
             r->creationDate, more});
        break;
    }
    case KIND_MESSAGES:
    case KIND_WHATSAPP: {
        const Sms *r = static_cast<const Sms *>(VelCheck(record));
        add({r->another, r->phone});
        break;
    }
    case KIND_NOTES: {
        const Note *r = static_cast<const Note *>(VelCheck(record));
        const wxString contents = AfterTitle(r->body, r->title);
        add({r->create_date, r->title, contents});
        break;
    }
    case KIND_SAFARI: {
        const SafariHistory *r = static_cast<const SafariHistory *>(VelCheck(record));
        add({r->title, r->type, r->url});
        break;
    }
    case KIND_CALENDAR: {
        const Calendar *r = static_cast<const Calendar *>(VelCheck(record));
        add({r->title, r->location, r->description, r->url, r->start_date, r->end_date, r->area, r->all_day});
        break;
    }
    case KIND_REMINDERS: {
        const Calendar *r = static_cast<const Calendar *>(VelCheck(record));
        add({r->title, r->location, r->description, r->status, r->start_date, r->area});
        break;
    }
    case KIND_VOICE_MEMOS: {
        const VoiceMemos *r = static_cast<const VoiceMemos *>(VelCheck(record));
        const wxString name = r->name.empty() ? r->file_name : r->name;
        const wxString shown = r->path.empty() ? name + " " + _("(not in backup)") : name;
        add({shown, r->date, r->duration, r->size});
        break;
    }
    case KIND_VOICEMAIL: {
        const Voicemail *r = static_cast<const Voicemail *>(VelCheck(record));
        const wxString caller = r->Caller(), heard = r->heard ? _("Yes") : _("No");
        const wxString play = r->recording.path.empty() ? wxString() : wxString::FromUTF8("\u25b6 ") + _("Play");
        const wxString transcript = r->transcript.BeforeFirst('\n');
        // The order is tied to kVoicemailPlayColumn (4) and kVoicemailTranscriptColumn (5): play
        // and transcript must keep these places, counted from 0.
        add({r->date, caller, r->duration, heard, play, transcript});
        break;
    }
    default:
        break;
    }
}

} // namespace

wxArrayString KindRowValues(int kind, const VelBase *record)
{
    wxArrayString values;
    VisitRow(kind, record, [&values](const wxString &text) { values.Add(text); });
    return values;
}

Recovered KindRecovered(int kind, const VelBase *record)
{
    switch (kind) {
    case KIND_CALL_HISTORY:
        return static_cast<const CallHistory *>(VelCheck(record))->recovered;
    case KIND_CONTACTS:
        return static_cast<const Contact *>(VelCheck(record))->recovered;
    case KIND_NOTES:
        return static_cast<const Note *>(VelCheck(record))->recovered;
    case KIND_SAFARI:
        return static_cast<const SafariHistory *>(VelCheck(record))->recovered;
    case KIND_VOICEMAIL:
        return static_cast<const Voicemail *>(VelCheck(record))->recovered;
    // These categories answer without the record being looked at.
    default:
        return Recovered::No;
    }
}

void AppendSearchText(std::string &text, int kind, const VelBase *record)
{
    // The line break after each part keeps a search for "ab" from matching one text that ends in
    // "a" and the next that starts with "b".
    auto add = [&text](const wxString &part) {
        AppendSearchCase(text, part);
        text += '\n';
    };
    VisitRow(kind, record, add);
    // The row gave the caller as shown and the transcript's first line only.
    if (kind == KIND_VOICEMAIL) {
        const Voicemail *r = static_cast<const Voicemail *>(VelCheck(record));
        add(r->sender);
        add(r->transcript);
    }
    if (kind == KIND_CONTACTS)
        for (const auto &pair : static_cast<const Contact *>(VelCheck(record))->properties) {
            add(pair.first);
            add(pair.second);
        }
    if (IsConversations(kind))
        for (const Message *message : static_cast<const Sms *>(VelCheck(record))->messages)
            text.append(MessageSearchText(*message)).append(1, '\n');
}

bool RecordMatches(int kind, const VelBase *record, const std::string &lower, std::string &buffer)
{
    buffer.clear();
    if (kind == KIND_CAMERA_ROLL || kind == KIND_PHOTOS)
        AppendSearchCase(buffer, static_cast<const Photo *>(VelCheck(record))->file_name);
    else
        AppendSearchText(buffer, kind, record);
    // An empty lower is found at once, so every record matches; one with capitals left in it would
    // miss.
    return buffer.find(lower) != std::string::npos;
}

std::string MessageSearchText(const Message &message)
{
    std::string text = SearchCase(message.text);
    for (const Attachment &attachment : message.attachments)
        text += '\n' + SearchCase(attachment.name);
    // What an edited message said before is found too.
    for (const EarlierText &earlier : message.edits)
        text += '\n' + SearchCase(earlier.text);
    return text;
}

// ASCII byte by byte, the rest through wx.
void AppendSearchCase(std::string &out, const wxString &text)
{
    const std::wstring &wide = text.ToStdWstring();
    const std::size_t start = out.size();
    // One byte per character is exact as long as the text is ASCII. The pointer is taken after the
    // resize, which may move the buffer.
    out.resize(start + wide.size());
    char *to = &out[start];
    for (wchar_t c : wide) {
        if (c >= 0x80) {
            // Drops the bytes written so far and the spare room, then lowers the whole text anew:
            // for "Zoë" the "zo" goes and four bytes are appended.
            out.resize(start);
            out += text.Lower().utf8_str();
            return;
        }
        *to++ = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
}

std::string SearchCase(const wxString &text)
{
    std::string lower;
    AppendSearchCase(lower, text);
    return lower;
}

std::string SearchCase(const std::string &utf8)
{
    std::string lower;
    AppendSearchCase(lower, utf8);
    return lower;
}

void AppendSearchCase(std::string &out, const std::string &utf8)
{
    const std::size_t start = out.size();
    out += utf8;
    for (std::size_t i = start; i < out.size(); ++i) {
        char &c = out[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            // The other overload appends the whole text, so the copy made here has to go first or
            // it would stand twice.
            out.resize(start);
            AppendSearchCase(out, wxString::FromUTF8(utf8.data(), utf8.size()));
            return;
        }
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    }
}

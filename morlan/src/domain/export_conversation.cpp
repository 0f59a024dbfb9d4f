#include "domain/export_conversation.h"

#include "domain/kind_table.h"

#include <wx/filename.h>
#include <wx/image.h>

#include <wx/translation.h>

#include "domain/export_attachments.h"
#include "domain/export_pdf.h"
#include "domain/export_progress.h"
#include "domain/heif_thumbnail.h"

namespace {

// Owner's bubbles right and blue, others' left and grey, events centred.
const char kStyle[] =
    "body{font-family:'DejaVu Sans',Arial,sans-serif;background:#f3f5f8;margin:0;padding:24px}"
    "h1{font-size:20px;margin:0}.range{color:#667;margin:4px 0 20px}"
    ".m{max-width:60%;margin:10px 0;padding:8px 12px;border-radius:14px;background:#e5e7eb;clear:both;"
    "float:left;overflow-wrap:anywhere}.me{float:right;background:#bfdcfb}"
    ".d{font-size:11px;color:#556}.s{font-weight:bold}.q{border-left:3px solid #99a;padding-left:6px;color:#556}"
    ".r{font-size:13px}.ev{clear:both;text-align:center;color:#778;padding:8px 0}"
    "img{display:block;max-width:100%;margin-top:6px;border-radius:8px}details{font-size:12px;color:#165cb4}"
    ".del{font-size:12px;color:#b42828}.end{clear:both}";

// Works character by character, so an ampersand it has written is never escaped again: a<b & c
// becomes a&lt;b &amp; c. Quotes are covered because the result also goes into attributes.
std::string Escaped(const std::string &text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        case '\n': out += "<br>"; break;
        default: out += c;
        }
    }
    return out;
}

// A copy's path from the export folder, as a link from a conversation's page
// in its category's folder (Messages/, WhatsApp/), where its copies are too.
std::string FromMessages(const std::string &path)
{
    const std::size_t slash = path.find('/');
    bool beside = false;
    for (int kind = 0; kind < kKindCount && slash != std::string::npos; ++kind)
        beside = beside || (IsConversations(kind) && path.compare(0, slash, kKinds[kind].label) == 0);
    std::string relative = beside ? path.substr(slash + 1) : "../" + path;
    std::string encoded;
    for (char c : relative) {
        if (c == ' ' || c == '#' || c == '?' || c == '%' || c == '"')
            encoded += wxString::Format("%%%02X", static_cast<unsigned char>(c)).ToStdString();
        else
            encoded += c;
    }
    return encoded;
}

} // namespace

std::string MapAddress(const Message &message)
{
    return "https://www.openstreetmap.org/?mlat=" + message.latitude + "&mlon=" + message.longitude + "#map=16/" +
           message.latitude + "/" + message.longitude;
}

namespace {

// Works on its own copy of the text. Each line break character becomes one space, so a CR LF pair
// leaves two.
std::string OneLine(std::string text)
{
    for (char &c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

std::string Attachments(const Message &message, const DomainExport::Links &links, const DomainExport::Links &shown)
{
    std::string html;
    for (const Attachment &attachment : message.attachments) {
        auto copy = links.find(&attachment);
        auto picture = shown.find(&attachment);
        const std::string name = Escaped(DomainExport::Utf8(attachment.name));
        if (picture != shown.end())
            html += "<a href=\"" + FromMessages(copy->second) + "\"><img src=\"" + FromMessages(picture->second) +
                    "\" alt=\"" + name + "\"></a>";
        else if (copy != links.end())
            html += "<div><a href=\"" + FromMessages(copy->second) + "\">" +
                    (message.kind == "audio message" ? "\u25b6 Audio message" : message.kind == "voice note" ? "\u25b6 Voice note" : name) + "</a></div>";
        else
            html += "<div>" + name + " (not in backup)</div>";
    }
    return html;
}

// Adds what belongs under the message text: reactions, the deletion note and earlier versions, in
// that order. A message with none of these gives an empty string.
std::string Extras(const Message &message)
{
    std::string html;
    if (!message.reactions.empty()) {
        html += "<div class=\"r\">";
        // An empty by stands for the owner. Who reacted and when appear only in the tooltip.
        for (const MessageReaction &reaction : message.reactions)
            html += "<span title=\"" + Escaped(reaction.by.empty() ? "Me" : reaction.by) + " " +
                    Escaped(reaction.date) + "\">" + Escaped(reaction.kind) + "</span> ";
        html += "</div>";
    }
    if (message.deleted)
        html += "<div class=\"del\">" + Escaped(DeletedNote(message)) + "</div>";
    if (!message.edits.empty()) {
        html += "<details><summary>Edited</summary>";
        for (const EarlierText &earlier : message.edits)
            html += "<div><span class=\"d\">" + Escaped(earlier.date) + "</span> " + Escaped(earlier.text) + "</div>";
        html += "</details>";
    }
    return html;
}

} // namespace

// The recovery state is looked at before the deleted flag. With neither set the note is empty; a
// deleted message with the date "3 May" gives "Deleted 3 May".
std::string DeletedNote(const Message &message)
{
    switch (message.recovered) {
    case Recovered::Whole:
        return "Deleted, recovered from the database";
    case Recovered::Partly:
        return "Deleted, partly recovered from the database";
    default:
        return message.deleted ? "Deleted" + (message.deletedDate.empty() ? "" : " " + message.deletedDate) : "";
    }
}

std::string MessageAuthor(const Sms &sms, const Message &message)
{
    if (message.type != 0)
        return "Me";
    if (!message.sender.empty())
        return message.sender;
    if (!message.sideKnown)
        return "Someone";
    return DomainExport::Utf8(sms.another.empty() ? sms.phone : sms.another);
}

std::string MessageSide(const Message &message)
{
    return !message.sideKnown ? "" : message.type != 0 ? "Sent" : "Received";
}

std::string ConversationTranscript(const Sms &sms)
{
    std::string text;
    for (const Message *message : sms.messages) {
        text += message->date + " \u2014 ";
        if (message->kind != "group event")
            text += MessageAuthor(sms, *message) + ": ";
        std::string line = OneLine(message->text);
        for (const Attachment &attachment : message->attachments)
            line += (line.empty() ? "" : " ") + std::string("[attachment: ") + DomainExport::Utf8(attachment.name) + "]";
        text += line;
        if (message->deleted)
            text += " [" + DeletedNote(*message) + "]";
        text += "\n";
    }
    return text;
}

std::string ConversationPage(const Sms &sms, const DomainExport::Links &links, const DomainExport::Links &shown)
{
    const std::string title = Escaped(DomainExport::Utf8(sms.another.empty() ? sms.phone : sms.another));
    std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title><style>" +
                       kStyle + "</style></head><body><h1>" + title + "</h1>";
    if (!sms.messages.empty())
        html += "<div class=\"range\">" + Escaped(sms.messages.front()->date) + " \u2013 " +
                Escaped(sms.messages.back()->date) + "</div>";
    std::map<std::string, const Message *> byGuid;
    for (const Message *message : sms.messages)
        byGuid.emplace(message->guid, message);
    for (const Message *message : sms.messages) {
        if (message->kind == "group event") {
            html += "<div class=\"ev\">" + Escaped(message->text) + " <span class=\"d\">" + Escaped(message->date) +
                    "</span></div>";
            continue;
        }
        html += std::string("<div class=\"m") + (message->type != 0 ? " me" : "") + "\" id=\"" +
                Escaped(message->guid) + "\"><div class=\"d\">" + Escaped(message->date) + "</div>";
        if (message->type == 0 && !message->sender.empty())
            html += "<div class=\"s\">" + Escaped(message->sender) + "</div>";
        auto answered = byGuid.find(message->replyTo);
        if (!message->replyTo.empty() && answered != byGuid.end())
            html += "<a class=\"q\" href=\"#" + Escaped(message->replyTo) + "\">" +
                    Escaped(OneLine(answered->second->text)) + "</a>";
        html += "<div>" + Escaped(message->text) + "</div>" + Attachments(*message, links, shown);
        if (!message->latitude.empty())
            html += "<div><a href=\"" + Escaped(MapAddress(*message)) + "\">\U0001F4CD Open the map</a></div>";
        html += Extras(*message) + "</div>";
    }
    return html + "<div class=\"end\"></div></body></html>\n";
}

// Maps each picture that has a copy to the file an img tag can show: the copy itself, or for HEIC
// a JPEG made here. Folder is the export folder, which the paths in links start from.
DomainExport::Links ShownPictures(const Sms &sms, const wxString &folder, const DomainExport::Links &links)
{
    DomainExport::Links shown;
    for (const Message *message : sms.messages)
        for (const Attachment &attachment : message->attachments) {
            auto copy = links.find(&attachment);
            if (copy == links.end() || !attachment.IsPicture())
                continue;
            const wxString name = wxString::FromUTF8(copy->second);
            // Lowering the name first lets "IMG_1.HEIC" match too. Its JPEG is then "IMG_1.jpg" in
            // the same folder.
            if (!name.Lower().EndsWith(".heic")) {
                shown[&attachment] = copy->second;
                continue;
            }
            // Browsers show no HEIC: a JPEG goes beside the original.
            const wxString jpeg = wxFileName(name).GetPath(wxPATH_GET_SEPARATOR, wxPATH_UNIX) +
                                  wxFileName(name).GetName() + ".jpg";
            const wxImage picture = DecodeHeif(DomainExport::Utf8(folder + "/" + name));
            // An existing file of that name may be another attachment's copy, so it is not
            // overwritten. The picture then stays out of the map and the page falls back to a
            // plain link, as it does when decoding or saving fails. Saving also needs wxImage's
            // JPEG handler to be registered.
            if (picture.IsOk() && !wxFileName::Exists(folder + "/" + jpeg) &&
                picture.SaveFile(folder + "/" + jpeg, wxBITMAP_TYPE_JPEG))
                shown[&attachment] = DomainExport::Utf8(jpeg);
        }
    return shown;
}

void WriteConversations(const TaskRecord &task, const std::vector<wxString> &folders,
                        const DomainExport::Links &links, std::vector<wxString> &written,
                        std::vector<wxString> &failed, std::vector<wxString> &unshown)
{
    for (std::size_t i = 0; i < task.rows.size() && !task.progress->Cancelled(); ++i) {
        const Sms &sms = *static_cast<const Sms *>(VelCheck((*task.records)[task.rows[i]]));
        const wxString &base = folders[i];
        if (!wxFileName::Mkdir(task.folder + "/Messages", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) {
            failed.push_back(base + ".html");
            continue;
        }
        const DomainExport::Links shown = ShownPictures(sms, task.folder, links);
        auto write = [&](const wxString &file, bool done) { (done ? written : failed).push_back(file); };
        if ((task.formats & FormatPage) != 0) {
            write(base + ".html", DomainExport::WriteBytes(task.folder + "/" + base + ".html",
                                                           ConversationPage(sms, links, shown)));
            write(base + ".txt",
                  DomainExport::WriteBytes(task.folder + "/" + base + ".txt", ConversationTranscript(sms)));
        }
        if ((task.formats & FormatPdf) != 0) {
            std::vector<wxString> damaged;
            write(base + ".pdf",
                  WriteConversationPdf(sms, task.folder, task.folder + "/" + base + ".pdf", shown, damaged));
            for (const wxString &name : damaged)
                unshown.push_back(base + ".pdf: " + name + ": " + _("damaged, not a picture"));
        }
    }
}

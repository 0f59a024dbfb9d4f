/*
** The export task.  Pages are written from template.html: the program
** relies only on its two markers, "var data = [];" and "<title></title>",
** and fills the zone line above the table where the template has one.
*/
#include "domain/domain_export.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <rapidjson/document.h>
#include <sys/stat.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <wx/datetime.h>
#include <wx/event.h>
#include <wx/translation.h>

#include "app/app_util.h"
#include "app/file_util.h"
#include "base/veltool.h"
#include "domain/domain_ib.h"
#include "domain/export_attachments.h"
#include "domain/export_conversation.h"
#include "domain/export_copies.h"
#include "domain/export_csv.h"
#include "domain/export_icalendar.h"
#include "domain/export_progress.h"
#include "domain/export_vcard.h"
#include "domain/export_voicemail.h"
#include "domain/kind_obj.h"
#include "domain/kind_table.h"
#include "base/csv_table.h"
#include "base/local_zone.h"

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE *)>;

// Opens path, encoded as UTF-8 whatever the locale, and ties the stream to a handle that closes
// it. After a failed open the handle is empty and fclose is not called.
File Open(const wxString &path, const char *mode)
{
    return File(VELfopen(path.ToStdString(wxConvUTF8).c_str(), mode), std::fclose);
}

// A message's attachments a line each, the copy's name or the attachment's
// name with why it was not copied; the copies' paths go to paths.
std::string PageAttachments(const Message &message, const DomainExport::Links &links, std::vector<std::string> &paths)
{
    std::string cell;
    for (const Attachment &attachment : message.attachments) {
        cell += cell.empty() ? "" : "\n";
        auto copied = links.find(&attachment);
        const std::string path = copied != links.end() ? copied->second : std::string();
        // There is one entry per attachment, empty where there is no copy, so that an entry's
        // index is also its line in the cell.
        paths.push_back(path);
        // Only the last part of the path is shown, so out/a.jpg reads a.jpg; a path without a
        // slash is shown whole, as npos + 1 is 0. SafeName turns a line break inside a name into
        // an underscore, which keeps the lines in step with paths.
        cell += !path.empty() ? path.substr(path.rfind('/') + 1)
                              : DomainExport::Utf8(DomainExport::SafeName(attachment.name) + " (" +
                                                   (attachment.path.empty() ? _("not in backup") : _("not copied")) +
                                                   ")");
    }
    return cell;
}

void AddRecordRows(int kind, const VelBase *record, int position, const DomainExport::Links &links,
                   DomainExport::Table &table, DomainExport::Copies *copies)
{
    const std::string id = std::to_string(position);
    switch (kind) {
    case KIND_CALL_HISTORY: {
        const CallHistory *r = static_cast<const CallHistory *>(VelCheck(record));
        table.push_back({DomainExport::Utf8(r->name), DomainExport::Utf8(r->address), DomainExport::Utf8(r->date), DomainExport::Utf8(r->type), DomainExport::Utf8(r->duration),
                         DomainExport::Utf8(r->service)});
        break;
    }
    case KIND_CONTACTS: {
        const Contact *r = static_cast<const Contact *>(VelCheck(record));
        table.push_back({id, DomainExport::Utf8(r->name), DomainExport::Utf8(r->organization), DomainExport::Utf8(r->department), DomainExport::Utf8(r->note),
                         DomainExport::Utf8(r->birthday), DomainExport::Utf8(r->jobTitle), DomainExport::Utf8(r->nickName), DomainExport::Utf8(r->creationDate), "-", "-"});
        for (const auto &pair : r->properties)
            table.push_back({"", "", "", "", "", "", "", "", "", DomainExport::Utf8(pair.first), DomainExport::Utf8(pair.second)});
        break;
    }
    case KIND_MESSAGES:
    case KIND_WHATSAPP: {
        const Sms *r = static_cast<const Sms *>(VelCheck(record));
        table.push_back({id, DomainExport::Utf8(r->another), DomainExport::Utf8(r->phone), "", "", "", "", ""});
        for (const Message *m : r->messages) {
            std::vector<std::string> paths;
            // A deleted message says so beside its direction.
            const std::string note = DeletedNote(*m), side = MessageSide(*m);
            table.push_back({"", "", "", "", m->date,
                             note.empty() ? side : (side.empty() ? "(" : side + " (") + note + ")", m->text,
                             PageAttachments(*m, links, paths)});
            if (copies != nullptr && std::any_of(paths.begin(), paths.end(), [](auto &p) { return !p.empty(); }))
                (*copies)[table.size() - 1] = std::move(paths);
        }
        break;
    }
    case KIND_NOTES: {
        const Note *r = static_cast<const Note *>(VelCheck(record));
        table.push_back({DomainExport::Utf8(r->create_date), DomainExport::Utf8(r->title), DomainExport::Utf8(r->body)});
        break;
    }
    case KIND_SAFARI: {
        const SafariHistory *r = static_cast<const SafariHistory *>(VelCheck(record));
        table.push_back({DomainExport::Utf8(r->title), DomainExport::Utf8(r->type), DomainExport::Utf8(r->url)});
        break;
    }
    case KIND_CALENDAR: {
        const Calendar *r = static_cast<const Calendar *>(VelCheck(record));
        table.push_back({DomainExport::Utf8(r->title), DomainExport::Utf8(r->location), DomainExport::Utf8(r->description), DomainExport::Utf8(r->url),
                         DomainExport::Utf8(r->start_date), DomainExport::Utf8(r->end_date), DomainExport::Utf8(r->area), DomainExport::Utf8(r->all_day)});
        break;
    }
    case KIND_VOICEMAIL: {
        const Voicemail *r = static_cast<const Voicemail *>(VelCheck(record));
        auto copied = links.find(&r->recording);
        const std::vector<std::string> paths = RecordingCopies(copied != links.end() ? copied->second : "");
        const std::string cell = !paths[1].empty()            ? paths[1]
                                 : r->recording.path.empty() ? "(not in backup)"
                                                              : "(not copied)";
        table.push_back({DomainExport::Utf8(r->date), DomainExport::Utf8(r->MarkedName()), DomainExport::Utf8(r->sender),
                         DomainExport::Utf8(r->callback), DomainExport::Utf8(r->duration), r->heard ? "Yes" : "No",
                         DomainExport::Utf8(r->account), DomainExport::Utf8(r->transcript), cell});
        if (copies != nullptr && !paths[1].empty())
            (*copies)[table.size() - 1] = paths;
        break;
    }
    default: {
        const Calendar *r = static_cast<const Calendar *>(VelCheck(record));
        table.push_back({DomainExport::Utf8(r->title), DomainExport::Utf8(r->location), DomainExport::Utf8(r->description), DomainExport::Utf8(r->status),
                         DomainExport::Utf8(r->start_date), DomainExport::Utf8(r->area)});
    }
    }
}

} // namespace

bool DomainExport::WriteBytes(const wxString &path, const std::string &bytes)
{
    FILE *out = VELfopen(DomainExport::Utf8(path).c_str(), "wb");
    if (out == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // The close comes first in the condition so that it also happens after a short write. Buffered
    // bytes may fail to reach the disk only at that point, so its result counts as well.
    return std::fclose(out) == 0 && written;
}

namespace {

// Writes one file of the text export; false when it could not be written.
bool WriteFormat(unsigned format, const TaskRecord &task, const wxString &path, const DomainExport::Links &links)
{
    const RecordList &records = *task.records;
    switch (format) {
    case FormatPage: {
        DomainExport::Copies copies;
        const DomainExport::Table table = DomainExport::BuildTable(task.kind, records, task.rows, links, &copies);
        // This is a copy, so MarkTimeColumns is used for its answer and the page's table keeps its
        // headings. The front row exists even when no index was valid, because BuildTable begins
        // with the headings.
        DomainExport::Row titles = table.front();
        const std::string zone = LocalZoneName();
        const std::string note = csv::MarkTimeColumns(titles, zone) ? "Times are in " + zone + "." : "";
        return DomainExport::FillTemplate(AppUtil::GetResourceDir() + "/template.html", path,
                                          DomainExport::TableToJson(table, copies), kKinds[task.kind].label, note);
    }
    case FormatCsv:
        return DomainExport::WriteBytes(path, csv::Text(CsvTable(task.kind, records, task.rows, links)));
    case FormatVCard:
        return DomainExport::WriteBytes(path, VCards(records, task.rows));
    // Formats passes on four formats, so the one left here is iCalendar. The time of the export is
    // given in UTC, as its closing Z says.
    default:
        return DomainExport::WriteBytes(path, ICalendar(task.kind, records, task.rows,
                                          DomainExport::Utf8(wxDateTime::Now().Format("%Y%m%dT%H%M%SZ", wxDateTime::UTC))));
    }
}

// The formats of kind that formats asks for, with their files' extensions.
std::vector<std::pair<unsigned, const char *>> Formats(int kind, unsigned formats)
{
    std::vector<std::pair<unsigned, const char *>> chosen;
    const std::pair<unsigned, const char *> all[] = {
        {FormatPage, ".html"}, {FormatCsv, ".csv"}, {FormatVCard, ".vcf"}, {FormatICalendar, ".ics"}};
    for (const auto &format : all) {
        // vCard is for contacts alone and iCalendar for calendar entries and reminders, while the
        // page and CSV suit whichever kind is exported. A format that does not suit is left out:
        // contacts with the CSV and iCalendar bits set give just the CSV file.
        const bool fits = format.first == FormatVCard       ? kind == KIND_CONTACTS
                          : format.first == FormatICalendar ? kind == KIND_CALENDAR || kind == KIND_REMINDERS
                                                            : true;
        if ((formats & format.first) != 0 && fits)
            chosen.push_back(format);
    }
    return chosen;
}

// The bytes of the files an export of task copies, as far as they are known
// (an encrypted backup's are decrypted only when copied).
std::uint64_t BytesToCopy(const TaskRecord &task)
{
    std::uint64_t bytes = 0;
    auto add = [&bytes](const wxString &path) {
        struct stat facts {};
        if (!path.empty() && stat(DomainExport::Utf8(path).c_str(), &facts) == 0 && S_ISREG(facts.st_mode))
            bytes += static_cast<std::uint64_t>(facts.st_size);
    };
    for (int index : task.rows) {
        if (index < 0 || index >= static_cast<int>(task.records->size()))
            continue;
        const VelBase *record = (*task.records)[static_cast<std::size_t>(index)];
        if (IsConversations(task.kind)) {
            for (const Message *message : static_cast<const Sms *>(record)->messages)
                for (const Attachment &attachment : message->attachments)
                    bytes += attachment.path.empty() ? 0 : attachment.size;
        } else if (task.kind == KIND_VOICEMAIL) {
            const Attachment &recording = static_cast<const Voicemail *>(record)->recording;
            bytes += recording.path.empty() ? 0 : recording.size;
        } else if (task.kind == KIND_VOICE_MEMOS) {
            add(static_cast<const VoiceMemos *>(record)->path);
        } else if (task.kind == KIND_CAMERA_ROLL || task.kind == KIND_PHOTOS) {
            add(static_cast<const Photo *>(record)->path);
        }
    }
    return bytes;
}

// What a cancelled export says before the rest of its summary.
wxString CancelledNote(const TaskRecord &task)
{
    return wxString::Format(_("Cancelled after %zu of %zu items; what was written is complete."),
                            task.progress->ItemsDone(), task.rows.size());
}

// What the text export did, for the summary the user sees.
wxString ExportText(const TaskRecord &task)
{
    if (task.rows.empty())
        return _("Nothing was ticked.");
    ExportCopies copies(task.device, task.progress.get());
    DomainExport::Links links;
    const std::vector<wxString> conversations =
        IsConversations(task.kind) ? ConversationFolders(task) : std::vector<wxString>();
    std::vector<wxString> written, failed, unshown;
    if (IsConversations(task.kind))
        CopyAttachments(task, conversations, copies, links);
    if (task.kind == KIND_VOICEMAIL)
        CopyRecordings(task, copies, links, failed);
    for (const auto &[format, extension] : Formats(task.kind, task.formats)) {
        const wxString file = kKinds[task.kind].label + wxString(extension);
        (WriteFormat(format, task, task.folder + "/" + file, links) ? written : failed).push_back(file);
    }
    if (IsConversations(task.kind))
        WriteConversations(task, conversations, links, written, failed, unshown);
    wxString summary;
    for (const wxString &file : failed)
        summary << (summary.empty() ? "" : "\n")
                << wxString::Format(_("%s could not be written to %s."), file, task.folder);
    if (!written.empty())
        summary = wxString::Format(wxPLURAL("%zu item written to %s:", "%zu items written to %s:", task.rows.size()),
                                   task.rows.size(), task.folder) +
                  FirstLines(written) + (summary.empty() ? "" : "\n" + summary);
    if (task.progress->Cancelled())
        summary = CancelledNote(task) + (summary.empty() ? "" : "\n" + summary);
    if (!unshown.empty())
        summary += "\n" +
                   wxString::Format(wxPLURAL("%zu picture named in a PDF instead of shown:",
                                             "%zu pictures named in a PDF instead of shown:", unshown.size()),
                                    unshown.size()) +
                   FirstLines(unshown);
    return copies.Empty() ? summary : summary + "\n" + copies.Summary(task.folder);
}

// What the copy task did, for the summary the user sees.
wxString CopyMedia(const TaskRecord &task)
{
    ExportProgress &progress = *task.progress;
    ExportCopies copies(task.device, &progress);
    for (int index : task.rows) {
        if (progress.Cancelled())
            break;
        const VelBase *record = (*task.records)[index];
        if (task.kind == KIND_VOICE_MEMOS) {
            const VoiceMemos *memo = static_cast<const VoiceMemos *>(VelCheck(record));
            const wxString name = memo->file_name.empty() ? memo->name : memo->file_name;
            progress.Begin(name);
            copies.Copy(memo->path, task.folder, name);
        } else {
            const Photo *photo = static_cast<const Photo *>(VelCheck(record));
            progress.Begin(photo->file_name);
            copies.Copy(photo->path, task.folder, photo->file_name,
                        photo->deleted ? _("(Recently Deleted)") : wxString());
        }
        progress.Done();
    }
    const wxString summary = copies.Summary(task.folder);
    return progress.Cancelled() ? CancelledNote(task) + "\n" + summary : summary;
}

} // namespace

void DomainExport::ExportKind(TaskRecord *record)
{
    std::unique_ptr<TaskRecord> own(record);
    wxString summary;
    if (record->records != nullptr && record->kind >= 0 && record->kind < kKindCount) {
        if (!record->progress)
            record->progress = std::make_shared<ExportProgress>(record->target, wxGetTranslation(kKinds[record->kind].label));
        record->progress->SetTotals(record->rows.size(), BytesToCopy(*record));
        summary = kKinds[record->kind].media ? CopyMedia(*record) : ExportText(*record);
    }
    auto *done = new wxThreadEvent(wxEVT_THREAD, ExportDone);
    done->SetString(summary);
    done->SetPayload(record->folder);
    wxQueueEvent(record->target, done);
}

DomainExport::Table DomainExport::BuildTable(int kind, const std::vector<VelBase *> &records,
                                             const std::vector<int> &indices, const Links &links, Copies *copies)
{
    const std::vector<const char *> &titles = kKinds[kind].exportTitles;
    // The headings are row 0, so the result has at least one row, which WriteFormat relies on.
    Table table = {Row(titles.begin(), titles.end())};
    int position = 0;
    // Indices outside records are skipped without using up a number: with 10 records, the indices
    // 4, 99 and 7 are numbered 1 and 2.
    for (int index : indices)
        if (index >= 0 && index < static_cast<int>(records.size()))
            AddRecordRows(kind, records[index], ++position, links, table, copies);
    return table;
}

// Turns table into a JSON array of rows, the headings first, each row an array of strings. A row
// that has an entry in copies gets one more cell at its end, an array of paths, so such a row is
// one cell longer than the headings.
std::string DomainExport::TableToJson(const Table &table, const Copies &copies)
{
    rapidjson::Document document;
    rapidjson::Value rows(rapidjson::kArrayType);
    auto &allocator = document.GetAllocator();
    // The text is copied into the document's allocator together with its length, so the values do
    // not depend on the table's strings and a zero byte inside a text does not cut it short.
    auto text = [&allocator](const std::string &value) {
        return rapidjson::Value(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), allocator);
    };
    for (std::size_t at = 0; at < table.size(); ++at) {
        rapidjson::Value cells(rapidjson::kArrayType);
        for (const std::string &cell : table[at])
            cells.PushBack(text(cell), allocator);
        if (auto found = copies.find(at); found != copies.end()) {
            rapidjson::Value paths(rapidjson::kArrayType);
            for (const std::string &path : found->second)
                paths.PushBack(text(path), allocator);
            cells.PushBack(paths, allocator);
        }
        rows.PushBack(cells, allocator);
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    rows.Accept(writer);
    // Inside a script element "</" would end the element: a text such as
    // "</script><script>..." sent in a message must stay text.
    std::string json;
    // The added backslash leaves the text the same to a JavaScript reader, since an escaped slash
    // is still a slash. Stopping at the first zero byte loses nothing, because the writer puts a
    // zero inside a text as an escape sequence.
    for (const char *p = buffer.GetString(); *p != '\0'; ++p) {
        json += *p;
        if (*p == '<' && p[1] == '/')
            json += '\\';
    }
    return json;
}

// Puts the whole page together in memory before opening outputPath, so a template that cannot be
// opened or lacks a required marker returns false and leaves an earlier page as it was. json goes
// in as it is and must already be fit for a script element, as TableToJson makes it.
bool DomainExport::FillTemplate(const wxString &templatePath, const wxString &outputPath, const std::string &json,
                                const wxString &title, const std::string &note)
{
    File in = Open(templatePath, "r");
    if (!in)
        return false;
    std::string page;
    char buffer[256];
    std::size_t got;
    while ((got = std::fread(buffer, 1, 255, in.get())) > 0)
        page.append(buffer, got);
    const std::string dataMarker = "var data = [];", titleMarker = "<title></title>";
    std::size_t data = page.find(dataMarker);
    if (data == std::string::npos)
        return false;
    page.replace(data, dataMarker.size(), "var data = " + json + ";");
    // The data is already in the page at this point, but TableToJson leaves no "</" in it, so a
    // message that quotes this marker or the zone paragraph is not mistaken for the real one.
    std::size_t at = page.find(titleMarker);
    if (at == std::string::npos)
        return false;
    page.replace(at, titleMarker.size(), "<title>" + DomainExport::Utf8(title) + "</title>");
    const std::string noteMarker = "<p id=\"zone\" class=\"zone\"></p>";
    if (std::size_t place = page.find(noteMarker); place != std::string::npos) {
        std::string escaped;
        // The note goes in as HTML text, so characters that would begin a tag or an entity are
        // replaced by entities.
        for (char c : note)
            escaped += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
        page.replace(place, noteMarker.size(), "<p id=\"zone\" class=\"zone\">" + escaped + "</p>");
    }
    File out = Open(outputPath, "w");
    if (!out)
        return false;
    return std::fwrite(page.data(), 1, page.size(), out.get()) == page.size();
}

int DomainExport::CopyFile(const wxString &source, const wxString &destination, ExportProgress *progress)
{
    File in = FileUtil::OpenStoredFile(source);
    if (!in)
        return -1;
    const std::string target = DomainExport::Utf8(destination);
    FILE *out = VELfopen(target.c_str(), "wb");
    if (out == nullptr)
        return -1;
    struct stat facts {};
    const bool regular = fstat(fileno(out), &facts) == 0 && S_ISREG(facts.st_mode);
    // A full disk shows at a write or at the close: the copy is then no copy.
    std::vector<char> buffer(256 * 1024);
    std::size_t got;
    bool written = true;
    while (written && (got = std::fread(buffer.data(), 1, buffer.size(), in.get())) > 0) {
        written = std::fwrite(buffer.data(), 1, got, out) == got;
        if (progress != nullptr) {
            progress->Add(got);
            written = written && !progress->Cancelled();
        }
    }
    written = !std::ferror(in.get()) && std::fclose(out) == 0 && written;
    // No half-written file stays behind (a device written to is no file to remove).
    if (!written && regular)
        std::remove(target.c_str());
    return written ? 0 : -1;
}

wxString DomainExport::UniqueName(const wxString &name, std::set<wxString> &taken)
{
    wxString unique = name;
    // The extension starts at the last dot, so a.tar.gz becomes a.tar (2).gz. A dot in first place
    // begins a hidden name and not an extension: .profile becomes .profile (2).
    const int dot = name.Find('.', true);
    const wxString stem = dot > 0 ? name.Left(dot) : name, extension = dot > 0 ? name.Mid(dot) : wxString();
    // The insertion both tests a name and reserves it. With a.jpg and a (2).jpg taken, a.jpg comes
    // back as a (3).jpg, and taken holds that name for the next call.
    for (int n = 2; !taken.insert(unique).second; ++n)
        unique = wxString::Format("%s (%d)%s", stem, n, extension);
    return unique;
}

// Compares the resolved paths, so links and ".." in either one do not hide where folder really
// lies. The backup folder itself counts as inside. A path that cannot be resolved, such as a
// folder not created yet, gives false, so folder has to exist before the question is asked.
bool DomainExport::IsInsideBackup(const wxString &folder, const wxString &backup)
{
    auto real = [](const wxString &path) {
        std::unique_ptr<char, void (*)(void *)> resolved(realpath(DomainExport::Utf8(path).c_str(), nullptr), std::free);
        // The closing slash makes the comparison end at a whole path part; without it
        // /data/backup2 would count as inside /data/backup.
        return resolved ? std::string(resolved.get()) + "/" : std::string();
    };
    const std::string inside = real(folder), root = real(backup);
    return !inside.empty() && !root.empty() && inside.compare(0, root.size(), root) == 0;
}

// Builds the cell line by line as PageAttachments does, but gives the whole path stored in links
// instead of its last part, and the attachment's name without passing it through SafeName.
std::string DomainExport::AttachmentsText(const Message &message, const Links &links)
{
    std::string cell;
    for (const Attachment &attachment : message.attachments) {
        auto copied = links.find(&attachment);
        cell += cell.empty() ? "" : "\n";
        cell += copied != links.end() ? copied->second
                                      : DomainExport::Utf8(attachment.name + " (" +
                                             (attachment.path.empty() ? _("not in backup") : _("not copied")) + ")");
    }
    return cell;
}

wxString DomainExport::CopyName(const wxString &name)
{
    // wxNOT_FOUND is -1, so the larger value is the later of the two separators, or -1 when there
    // is neither. A name such as a/b\c.jpg gives c.jpg.
    const int slash = std::max(name.Find('/', true), name.Find('\\', true));
    wxString last = slash == wxNOT_FOUND ? name : name.Mid(slash + 1);
    // One or two dots name a folder and cannot serve as a file name, so the result is empty, as it
    // is for a name that ends in a separator. Callers have to be ready for an empty name.
    return last == "." || last == ".." ? wxString() : SafeName(last);
}

// Works on the UTF-8 bytes because the length limit counts bytes and not characters. Control
// characters become underscores; the bytes of longer characters are 0x80 or above and stay as they
// are. Separators are not changed here: CopyName has cut them off before it calls this.
wxString DomainExport::SafeName(const wxString &name)
{
    std::string bytes = Utf8(name);
    for (char &c : bytes)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '_';
    if (bytes.size() > kMostNameBytes) {
        // Keep a short extension; cut the stem on a character boundary.
        const std::size_t dot = bytes.rfind('.');
        // An extension of up to 16 bytes, its dot included, is kept whole. A longer one is cut
        // along with the stem, and a dot in first place does not begin an extension.
        const std::string extension =
            dot != std::string::npos && dot > 0 && bytes.size() - dot <= 16 ? bytes.substr(dot) : std::string();
        // The name is longer than the limit, so there is a byte at cut to look at. If that is the
        // second byte of a two-byte character, cut moves back by one and the whole character is
        // dropped.
        std::size_t cut = kMostNameBytes - extension.size();
        while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        bytes = bytes.substr(0, cut) + extension;
    }
    return wxString::FromUTF8(bytes);
}

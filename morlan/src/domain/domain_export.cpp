/*
** The export task.  Pages are written from template.html: the program
** relies only on its two markers, "var data = [];" and "<title></title>".
*/
#include "domain/domain_export.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <wx/event.h>
#include <wx/translation.h>

#include "app/app_util.h"
#include "app/file_util.h"
#include "base/veltool.h"
#include "domain/domain_ib.h"
#include "domain/kind_obj.h"
#include "domain/kind_table.h"

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE *)>;

File Open(const wxString &path, const char *mode)
{
    return File(VELfopen(path.ToStdString(wxConvUTF8).c_str(), mode), std::fclose);
}

std::string Utf8(const wxString &text)
{
    return text.ToStdString(wxConvUTF8);
}

void AddRecordRows(int kind, const VelBase *record, int position, DomainExport::Table &table)
{
    const std::string id = std::to_string(position);
    switch (kind) {
    case KIND_CALL_HISTORY: {
        const CallHistory *r = static_cast<const CallHistory *>(VelCheck(record));
        table.push_back({Utf8(r->name), Utf8(r->address), Utf8(r->date), Utf8(r->type), Utf8(r->duration),
                         Utf8(r->service)});
        break;
    }
    case KIND_CONTACTS: {
        const Contact *r = static_cast<const Contact *>(VelCheck(record));
        table.push_back({id, Utf8(r->name), Utf8(r->organization), Utf8(r->department), Utf8(r->note),
                         Utf8(r->birthday), Utf8(r->jobTitle), Utf8(r->nickName), Utf8(r->creationDate), "-", "-"});
        for (const auto &pair : r->properties)
            table.push_back({"", "", "", "", "", "", "", "", "", Utf8(pair.first), Utf8(pair.second)});
        break;
    }
    case KIND_MESSAGES: {
        const Sms *r = static_cast<const Sms *>(VelCheck(record));
        table.push_back({id, Utf8(r->another), Utf8(r->phone), "->", "-", "-", "-"});
        for (const Message *m : r->messages)
            table.push_back({"", "", "", "->", Utf8(m->date), m->type != 0 ? "Sent" : "Received", Utf8(m->text)});
        break;
    }
    case KIND_NOTES: {
        const Note *r = static_cast<const Note *>(VelCheck(record));
        table.push_back({Utf8(r->create_date), Utf8(r->title), Utf8(r->body)});
        break;
    }
    case KIND_SAFARI: {
        const SafariHistory *r = static_cast<const SafariHistory *>(VelCheck(record));
        table.push_back({Utf8(r->title), Utf8(r->type), Utf8(r->url)});
        break;
    }
    case KIND_CALENDAR: {
        const Calendar *r = static_cast<const Calendar *>(VelCheck(record));
        table.push_back({Utf8(r->title), Utf8(r->location), Utf8(r->description), Utf8(r->url),
                         Utf8(r->start_date), Utf8(r->end_date), Utf8(r->area), Utf8(r->all_day)});
        break;
    }
    default: {
        const Calendar *r = static_cast<const Calendar *>(VelCheck(record));
        table.push_back({Utf8(r->title), Utf8(r->location), Utf8(r->description), Utf8(r->status),
                         Utf8(r->start_date), Utf8(r->area)});
    }
    }
}

// What the page task did, for the summary the user sees.
wxString ExportPage(const TaskRecord &task)
{
    if (task.rows.empty())
        return _("Nothing was ticked.");
    DomainExport::Table table = DomainExport::BuildTable(task.kind, *task.records, task.rows);
    const wxString title = kKinds[task.kind].label;
    const wxString page = title + ".html";
    if (!DomainExport::FillTemplate(AppUtil::GetAppDir() + "/" + "template.html", task.folder + "/" + page,
                                    DomainExport::TableToJson(table), title))
        return wxString::Format(_("%s could not be written to %s."), page, task.folder);
    return wxString::Format(wxPLURAL("%zu item written to %s.", "%zu items written to %s.", task.rows.size()),
                            task.rows.size(), page);
}

// What the copy task did, for the summary the user sees.
wxString CopyMedia(const TaskRecord &task)
{
    std::size_t copied = 0, unnamed = 0, missing = 0, failed = 0;
    for (int index : task.rows) {
        const VelBase *record = (*task.records)[index];
        wxString source, name;
        if (task.kind == KIND_VOICE_MEMOS) {
            const VoiceMemos *memo = static_cast<const VoiceMemos *>(VelCheck(record));
            source = memo->path;
            name = DomainExport::CopyName(memo->file_name.empty() ? memo->name : memo->file_name);
        } else {
            const Photo *photo = static_cast<const Photo *>(VelCheck(record));
            source = photo->path;
            name = DomainExport::CopyName(photo->file_name);
        }
        if (name.empty())
            ++unnamed;
        else if (!DomainIB::PrepareFile(task.device, source))
            ++missing;
        else if (DomainExport::CopyFile(source, task.folder + "/" + name) == 0)
            ++copied;
        else
            ++failed;
    }
    wxString summary = wxString::Format(wxPLURAL("%zu file copied.", "%zu files copied.", copied), copied);
    if (missing > 0)
        summary += wxString::Format(_("\n%zu skipped: not in the backup."), missing);
    if (unnamed > 0)
        summary += wxString::Format(_("\n%zu skipped: no usable file name."), unnamed);
    if (failed > 0)
        summary += wxString::Format(_("\n%zu skipped: could not be read or written."), failed);
    return summary;
}

} // namespace

void DomainExport::ExportKind(TaskRecord *record)
{
    std::unique_ptr<TaskRecord> own(record);
    wxString summary;
    if (record->records != nullptr && record->kind >= 0 && record->kind < kKindCount)
        summary = kKinds[record->kind].media ? CopyMedia(*record) : ExportPage(*record);
    auto *done = new wxThreadEvent(wxEVT_THREAD, ExportDone);
    done->SetString(summary);
    done->SetPayload(record->folder);
    wxQueueEvent(record->target, done);
}

DomainExport::Table DomainExport::BuildTable(int kind, const std::vector<VelBase *> &records,
                                             const std::vector<int> &indices)
{
    const std::vector<const char *> &titles = kKinds[kind].exportTitles;
    Table table = {Row(titles.begin(), titles.end())};
    int position = 0;
    for (int index : indices)
        if (index >= 0 && index < static_cast<int>(records.size()))
            AddRecordRows(kind, records[index], ++position, table);
    return table;
}

std::string DomainExport::TableToJson(const Table &table)
{
    rapidjson::Document document;
    rapidjson::Value rows(rapidjson::kArrayType);
    auto &allocator = document.GetAllocator();
    for (const Row &row : table) {
        rapidjson::Value cells(rapidjson::kArrayType);
        for (const std::string &cell : row)
            cells.PushBack(rapidjson::Value(cell.c_str(), static_cast<rapidjson::SizeType>(cell.size()), allocator),
                           allocator);
        rows.PushBack(cells, allocator);
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    rows.Accept(writer);
    // Inside a script element "</" would end the element: a text such as
    // "</script><script>..." sent in a message must stay text.
    std::string json;
    for (const char *p = buffer.GetString(); *p != '\0'; ++p) {
        json += *p;
        if (*p == '<' && p[1] == '/')
            json += '\\';
    }
    return json;
}

bool DomainExport::FillTemplate(const wxString &templatePath, const wxString &outputPath, const std::string &json,
                                const wxString &title)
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
    std::size_t at = page.find(titleMarker);
    if (at == std::string::npos)
        return false;
    page.replace(at, titleMarker.size(), "<title>" + Utf8(title) + "</title>");
    File out = Open(outputPath, "w");
    if (!out)
        return false;
    return std::fwrite(page.data(), 1, page.size(), out.get()) == page.size();
}

int DomainExport::CopyFile(const wxString &source, const wxString &destination)
{
    File in = FileUtil::OpenStoredFile(source);
    if (!in)
        return -1;
    File out = Open(destination, "wb");
    if (!out)
        return -1;
    char buffer[256];
    std::size_t got;
    while ((got = std::fread(buffer, 1, 255, in.get())) > 0)
        std::fwrite(buffer, 1, got, out.get());
    return 0;
}

bool DomainExport::IsInsideBackup(const wxString &folder, const wxString &backup)
{
    auto real = [](const wxString &path) {
        std::unique_ptr<char, void (*)(void *)> resolved(realpath(Utf8(path).c_str(), nullptr), std::free);
        return resolved ? std::string(resolved.get()) + "/" : std::string();
    };
    const std::string inside = real(folder), root = real(backup);
    return !inside.empty() && !root.empty() && inside.compare(0, root.size(), root) == 0;
}

wxString DomainExport::CopyName(const wxString &name)
{
    const int slash = std::max(name.Find('/', true), name.Find('\\', true));
    wxString last = slash == wxNOT_FOUND ? name : name.Mid(slash + 1);
    return last == "." || last == ".." ? wxString() : last;
}

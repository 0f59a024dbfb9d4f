/*
** The export of ticked items: one HTML page per text category, made from the
** template page with the rows embedded as a JSON array, or copies of the
** voice memos and pictures.
*/
#ifndef DOMAIN_EXPORT_H
#define DOMAIN_EXPORT_H

#include <map>
#include <set>
#include <string>
#include <vector>
#include <wx/string.h>

#include "base/csv_table.h"
#include "domain/task_thread.h"

struct Attachment;
class ExportProgress;
class Message;

class DomainExport {
public:
    using Row = csv::Row;
    using Table = csv::Table;

    // Task body: writes the category's page or copies, then queues ExportDone
    // with a summary for the user in its string (what was written, copied and
    // skipped, and why) and the folder as its wxString payload.
    static void ExportKind(TaskRecord *record);

    // Where the export copied message attachments, relative to the page.
    using Links = std::map<const Attachment *, std::string>;

    // The copies of a page's rows, by row of its table: for each line of the
    // row's "Attachments" cell the copy beside the page, or "".
    using Copies = std::map<std::size_t, std::vector<std::string>>;

    // The column titles and rows of the records at indices, for the text
    // categories; a message's attachments are listed a line each, by the
    // name of the copy, or by name with why they were not copied, and where
    // copies is given the copies' paths go there, apart from any text.
    static Table BuildTable(int kind, const std::vector<VelBase *> &records, const std::vector<int> &indices,
                            const Links &links = Links(), Copies *copies = nullptr);

    // A message's attachments, a line each: where the copy went, or the name
    // and why it was not copied.
    static std::string AttachmentsText(const Message &message, const Links &links);

    // A compact JSON array of arrays of strings that cannot end the script
    // element it is embedded in: "</" is written as "<\/".  A row with
    // copies ends in one more element, the array of its copies' paths: no
    // text of the backup can make a value that is not a string.
    static std::string TableToJson(const Table &table, const Copies &copies = Copies());

    // Writes the template with its data and title markers filled in, and the
    // line above the table (a zone note, or "") where the template has it;
    // false (and nothing written) when the template cannot be read or lacks
    // the data or title marker.
    static bool FillTemplate(const wxString &templatePath, const wxString &outputPath, const std::string &json,
                             const wxString &title, const std::string &note);

    // Writes bytes to a new file at path; false when it could not.
    static bool WriteBytes(const wxString &path, const std::string &bytes);

    // 0 on success, -1 when either file cannot be opened, the source is no
    // regular file (a pipe, device, folder or link), a read or write fails or
    // progress was cancelled; a copy that was begun is then removed.  Each
    // piece written is added to progress where there is one.
    static int CopyFile(const wxString &source, const wxString &destination, ExportProgress *progress = nullptr);

    // True when folder is the backup folder or lies inside it, links
    // resolved: an export there would write into a backup.
    static bool IsInsideBackup(const wxString &folder, const wxString &backup);

    // text as the UTF-8 every exported file is written in.
    static std::string Utf8(const wxString &text) { return text.ToStdString(wxConvUTF8); }

    // The last component of name as SafeName makes it, or "" when it is
    // empty, "." or "..".
    static wxString CopyName(const wxString &name);

    // A file or folder name made from backup text: control characters become
    // "_", and a name too long for the file system is shortened, keeping its
    // extension and room for UniqueName's " (2)".
    static wxString SafeName(const wxString &name);
    static constexpr std::size_t kMostNameBytes = 240; // of the 255 a name may take

    // name, or when an earlier copy of the same export took it, name with
    // " (2)", " (3)", ... before its extension; the result is taken.
    static wxString UniqueName(const wxString &name, std::set<wxString> &taken);
};

#endif

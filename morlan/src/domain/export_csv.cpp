/*
 * Builds the rows of a CSV export, titles first. CsvTable drops indices outside the records, then
 * hands the rest to the row builder for the kind: contacts and conversations have their own here,
 * other kinds use DomainExport's table. The two builders here do no range check, so the filtering
 * has to come first. The time zone is added to the titles last, whichever builder ran.
 */
#include "domain/export_csv.h"

#include "base/csv_table.h"
#include "base/local_zone.h"
#include "domain/export_conversation.h"

namespace {

DomainExport::Table ContactRows(const RecordList &records, const std::vector<int> &indices)
{
    DomainExport::Table table = {{"Name", "Organization", "Department", "Note", "Birthday", "Job Title",
                                  "Nick Name", "Create Date", "Others"}};
    for (int index : indices) {
        const Contact *r = static_cast<const Contact *>(VelCheck(records[index]));
        std::string others;
        // Each labelled value becomes "label: value" in the one Others cell; the line break goes
        // before every pair but the first, so none is left over at the end.
        for (const auto &[label, value] : r->properties)
            others += (others.empty() ? "" : "\n") + DomainExport::Utf8(label) + ": " + DomainExport::Utf8(value);
        table.push_back({DomainExport::Utf8(r->name), DomainExport::Utf8(r->organization), DomainExport::Utf8(r->department), DomainExport::Utf8(r->note),
                         DomainExport::Utf8(r->birthday), DomainExport::Utf8(r->jobTitle), DomainExport::Utf8(r->nickName), DomainExport::Utf8(r->creationDate), others});
    }
    return table;
}

// Sent or received; a deleted message says so after it, as the other
// categories' items do after their names.
std::string MarkedSide(const Message &message)
{
    // Recovery is looked at before the deleted flag, so a message carved out of the database is
    // not called Recently Deleted. A received one in Recently Deleted gives "Received (Recently
    // Deleted)"; a recovered one whose side was lost gives just "(Deleted, recovered)".
    const std::string side = MessageSide(message);
    const char *mark = message.recovered == Recovered::Whole    ? "(Deleted, recovered)"
                       : message.recovered == Recovered::Partly ? "(Deleted, partly recovered)"
                       : message.deleted                        ? "(Recently Deleted)"
                                                                : "";
    return side.empty() || *mark == '\0' ? side + mark : side + " " + mark;
}

DomainExport::Table MessageRows(const RecordList &records, const std::vector<int> &indices,
                                const DomainExport::Links &links)
{
    DomainExport::Table table = {{"Name", "Phone Number", "Datetime", "Type", "Text", "Attachments"}};
    for (int index : indices) {
        const Sms *r = static_cast<const Sms *>(VelCheck(records[index]));
        // A conversation without messages still gets a row, so its name and number are not missing
        // from the file.
        if (r->messages.empty())
            table.push_back({DomainExport::Utf8(r->another), DomainExport::Utf8(r->phone), "", "", "", ""});
        for (const Message *m : r->messages)
            table.push_back({DomainExport::Utf8(r->another), DomainExport::Utf8(r->phone), m->date, MarkedSide(*m),
                             m->text, DomainExport::AttachmentsText(*m, links)});
    }
    return table;
}

} // namespace

DomainExport::Table CsvTable(int kind, const RecordList &records, const std::vector<int> &indices,
                             const DomainExport::Links &links)
{
    std::vector<int> valid;
    for (int index : indices)
        if (index >= 0 && index < static_cast<int>(records.size()))
            valid.push_back(index);
    DomainExport::Table table = kind == KIND_CONTACTS   ? ContactRows(records, valid)
                                : IsConversations(kind) ? MessageRows(records, valid, links)
                                                        : DomainExport::BuildTable(kind, records, valid, links);
    // A CSV file has no room for a note: the zone goes into the titles.
    csv::MarkTimeColumns(table.front(), LocalZoneName());
    return table;
}

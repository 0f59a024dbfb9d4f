#include "cli/csv_scan.h"

#include <algorithm>
#include <memory>

#include "base/calendar_order.h"
#include "base/csv_table.h"
#include "base/local_zone.h"
#include "base/note_text.h"
#include "ib/backup_list.h"
#include "plist/plist_file.h"

namespace {

using br::DictText;
using br::PlistTree;

std::uint64_t Number(plist_t dict, const char *key)
{
    // 0 for a key that is absent or whose value is no unsigned integer, so AddMessages calls such
    // a message "Received".
    plist_t node = plist_dict_get_item(dict, key);
    uint64_t value = 0;
    if (node != nullptr && plist_get_node_type(node) == PLIST_UINT)
        plist_get_uint_val(node, &value);
    return value;
}

// each(item) for the dictionaries in array.
template <typename Each> void ForEachItem(plist_t array, Each each)
{
    // No array means no items, not an error. The items stay the array's own, so each must not free
    // them.
    if (array == nullptr || plist_get_node_type(array) != PLIST_ARRAY)
        return;
    for (uint32_t i = 0, count = plist_array_get_size(array); i < count; ++i)
        if (plist_t item = plist_array_get_item(array, i); plist_get_node_type(item) == PLIST_DICT)
            each(item);
}

// leading with the mark of a recovered item after it, as every export of
// the program says it.
std::string Marked(std::string leading, plist_t dict)
{
    if (DictText(dict, "deleted") == "recovered")
        leading += DictText(dict, "recovered") == "partly" ? " (Deleted, partly recovered)" : " (Deleted, recovered)";
    const std::size_t first = leading.find_first_not_of(" \t\n\v\f\r");
    return first == std::string::npos ? std::string() : leading.substr(first);
}

std::string Others(plist_t contact)
{
    // One "label: value" line for each property, all in a single cell.
    std::string others;
    ForEachItem(plist_dict_get_item(contact, "properties"), [&others](plist_t pair) {
        // The iterator and the label are allocated for the caller and freed here; value still
        // belongs to pair. Only the first entry of each dictionary is read, and an empty one
        // leaves label null and adds nothing.
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(pair, &iterator);
        char *label = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(pair, iterator, &label, &value);
        std::free(iterator);
        if (label == nullptr)
            return;
        others += (others.empty() ? "" : "\n") + std::string(label) + ": " + br::PlistText(value).value_or("");
        std::free(label);
    });
    return others;
}

std::string Attachments(plist_t message)
{
    std::string cell;
    ForEachItem(plist_dict_get_item(message, "attachments"), [&cell](plist_t attachment) {
        cell += (cell.empty() ? "" : "\n") + DictText(attachment, "name") +
                (DictText(attachment, "path").empty() ? " (not in backup)" : " (not copied)");
    });
    return cell;
}

void AddMessages(plist_t conversation, csv::Table &table)
{
    const std::string name = DictText(conversation, "another"), phone = DictText(conversation, "phone");
    const std::size_t before = table.size();
    ForEachItem(plist_dict_get_item(conversation, "message"), [&](plist_t m) {
        // A deleted message says so by its side, as the other categories' items do by their names.
        // A recovered message whose side was lost has none.
        const std::string side = plist_dict_get_item(m, "type") == nullptr ? ""
                                 : Number(m, "type") != 0                 ? "Sent"
                                                                          : "Received";
        table.push_back({name, phone, DictText(m, "date"),
                         Marked(DictText(m, "deleted") == "recently" ? side + " (Recently Deleted)" : side, m),
                         WithoutPlaceholders(DictText(m, "text")), Attachments(m)});
    });
    if (table.size() == before)
        table.push_back({name, phone, "", "", "", ""});
}

// One item's rows.
void AddRows(KindSelector kind, plist_t r, csv::Table &table)
{
    switch (kind) {
    case KIND_CALL_HISTORY:
        table.push_back({Marked(DictText(r, "name"), r), DictText(r, "address"), DictText(r, "date"), DictText(r, "type"),
                         DictText(r, "duration"), DictText(r, "service")});
        break;
    case KIND_CONTACTS:
        table.push_back({Marked(DictText(r, "name"), r), DictText(r, "organization"), DictText(r, "department"), DictText(r, "note"),
                         DictText(r, "birthday"), DictText(r, "jobTitle"), DictText(r, "nickName"), DictText(r, "creationDate"),
                         Others(r)});
        break;
    case KIND_MESSAGES:
    case KIND_WHATSAPP:
        AddMessages(r, table);
        break;
    case KIND_NOTES:
        table.push_back({DictText(r, "create_date"),
                         Marked(DictText(r, "title") + (DictText(r, "deleted") == "recently" ? " (Recently Deleted)" : ""), r),
                         NoteText(DictText(r, "body"))});
        break;
    case KIND_SAFARI:
        table.push_back({Marked(DictText(r, "title"), r), DictText(r, "type"), DictText(r, "url")});
        break;
    case KIND_CALENDAR:
        table.push_back({DictText(r, "title"), DictText(r, "location"), DictText(r, "description"), DictText(r, "url"),
                         DictText(r, "start_date"), DictText(r, "end_date"), DictText(r, "area"), DictText(r, "all_day")});
        break;
    case KIND_VOICEMAIL: {
        const std::string mark = DictText(r, "deleted") == "recently" ? " (Recently Deleted)" : "";
        table.push_back({DictText(r, "date"), Marked(DictText(r, "name") + mark, r), DictText(r, "sender"),
                         DictText(r, "callback"), DictText(r, "duration"), Number(r, "heard") != 0 ? "Yes" : "No",
                         DictText(r, "account"), DictText(r, "transcript"),
                         DictText(r, "path").empty() ? "(not in backup)" : "(not copied)"});
        break;
    }
    default: {
        // The reader says "Uncompleted"; people say "Not completed".
        const std::string status = DictText(r, "status");
        table.push_back({DictText(r, "title"), DictText(r, "location"), DictText(r, "description"),
                         status == "Uncompleted" ? "Not completed" : status, DictText(r, "start_date"), DictText(r, "area")});
    }
    }
}

csv::Row Titles(KindSelector kind)
{
    switch (kind) {
    case KIND_CALL_HISTORY:
        return {"Name", "Phone Number", "Date Time", "Type", "Duration", "Service"};
    case KIND_CONTACTS:
        return {"Name", "Organization", "Department", "Note", "Birthday", "Job Title", "Nick Name", "Create Date",
                "Others"};
    case KIND_MESSAGES:
    case KIND_WHATSAPP:
        return {"Name", "Phone Number", "Datetime", "Type", "Text", "Attachments"};
    case KIND_NOTES:
        return {"Date Time", "Title", "Contents"};
    case KIND_SAFARI:
        return {"Title", "Type", "URL"};
    case KIND_CALENDAR:
        return {"Title", "Location", "Description", "URL", "Start Date Time", "End Date Time", "Area", "All Day"};
    case KIND_VOICEMAIL:
        return {"Date Time", "Name", "Phone Number", "Callback Number", "Duration", "Heard", "Account", "Transcript",
                "Recording"};
    default:
        return {"Title", "Location", "Description", "Status", "Start Date Time", "Area"};
    }
}

} // namespace

bool HasCsv(KindSelector kind)
{
    return (kind >= KIND_CALL_HISTORY && kind <= KIND_REMINDERS) || kind == KIND_WHATSAPP || kind == KIND_VOICEMAIL;
}

std::string CsvScan(BackupEntry &entry, KindSelector kind)
{
    csv::Table table = {Titles(kind)};
    csv::MarkTimeColumns(table.front(), LocalZoneName());
    PlistTree result(br::ScanKind(&entry, kind), plist_free);
    ForEachItem(result.get(), [&](plist_t item) { AddRows(kind, item, table); });
    if (kind == KIND_CALENDAR)
        std::stable_sort(table.begin() + 1, table.end(),
                         [](const csv::Row &a, const csv::Row &b) { return StartsBefore(a[4], b[4]); });
    return csv::Text(table);
}

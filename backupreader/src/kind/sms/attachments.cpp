#include "kind/sms/attachments.h"

#include <string_view>

#include "carve/recovered_table.h"
#include "catalogue/catalogue.h"
#include "kind/device_database.h"

namespace br {
namespace {

const char kDomain[] = "MediaDomain";
const std::string_view kFolder = "Library/SMS/Attachments/";

std::string LastComponent(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string AttachmentPath(const std::string &devicePath)
{
    // "/var/mobile/Library/SMS/a" becomes "Library/SMS/a". A path shorter than a prefix simply
    // compares unequal.
    for (std::string_view home : {"~/", "/var/mobile/", "/private/var/mobile/"})
        if (devicePath.compare(0, home.size(), home) == 0)
            return devicePath.substr(home.size());
    return std::string();
}

namespace {

// The attachment rows that sql selects (message_id, filename, mime_type,
// transfer_name, total_bytes), each with its file, into into.
void ReadRows(DeviceDatabase &db, const Catalogue &catalogue, const std::string &sql, Attachments &into)
{
    std::unordered_map<std::string_view, std::size_t> files;
    bool filesRead = false;
    db.Query(sql, {"message_id", "filename", "mime_type", "transfer_name", "total_bytes"},
             [&](const DeviceDatabase::Row &row) {
                 if (!filesRead) {
                     files = catalogue.FilesUnder(kDomain, kFolder);
                     filesRead = true;
                 }
                 const std::string devicePath = row.Text("filename");
                 MessageAttachment attachment;
                 attachment.name = row.Text("transfer_name");
                 if (attachment.name.empty())
                     attachment.name = LastComponent(devicePath);
                 attachment.mime = row.Text("mime_type");
                 const std::int64_t recorded = row.Integer("total_bytes");
                 attachment.size = recorded > 0 ? static_cast<std::uint64_t>(recorded) : 0;
                 auto found = files.find(AttachmentPath(devicePath));
                 if (found != files.end()) {
                     if (catalogue.File(found->second).isFolder)
                         return;
                     attachment.path = catalogue.PlannedPath(found->second);
                     if (attachment.size == 0)
                         attachment.size = catalogue.FileSize(found->second);
                 }
                 into[row.Integer("message_id")].push_back(std::move(attachment));
             });
}

// The columns ReadRows takes, from the attachment rows of a (those the table lacks as NULL).
std::string AttachmentColumns(const std::vector<std::string> &present)
{
    auto column = [&present](const char *name) { return DeviceDatabase::ColumnOrNull(present, "a.", name); };
    return "a.filename," + column("mime_type") + "," + column("transfer_name") + "," + column("total_bytes");
}

} // namespace

Attachments ReadAttachments(DeviceDatabase &db, const Catalogue &catalogue)
{
    Attachments attachments;
    const std::vector<std::string> present = db.Columns("attachment");
    if (!present.empty())
        ReadRows(db, catalogue,
                 "select maj.message_id," + AttachmentColumns(present) +
                     " from message_attachment_join maj join attachment a on a.ROWID = maj.attachment_id "
                     "order by maj.message_id,a.ROWID",
                 attachments);
    return attachments;
}

void AddRecoveredAttachments(DeviceDatabase &db, const Catalogue &catalogue, Attachments &into)
{
    const std::vector<std::string> present = db.Columns("attachment");
    if (present.empty() || db.Columns("message_attachment_join").empty())
        return;
    carve::LoadRecoveredRows(db, "message_attachment_join");
    carve::LoadRecoveredRows(db, "attachment");
    std::string columns = "ROWID";
    for (const char *name : {"filename", "mime_type", "transfer_name", "total_bytes"})
        columns += "," + DeviceDatabase::ColumnOrNull(present, "", name) + " as " + name;
    // A message still in the file keeps the attachments its live rows give it.
    ReadRows(db, catalogue,
             "select maj.message_id,a.filename,a.mime_type,a.transfer_name,a.total_bytes from " +
                 carve::RecoveredTableName("message_attachment_join") + " maj join (select " + columns +
                 " from attachment union all select " + columns + " from " + carve::RecoveredTableName("attachment") +
                 ") a on a.ROWID = maj.attachment_id where maj.message_id not in (select ROWID from message) "
                 "order by maj.message_id,a.ROWID",
             into);
}

} // namespace br

/*
 * Pairs the attachment rows of a message database with the files the catalogue holds. One query
 * joins the two tables; each row's device path is cut to its path in the domain and looked up in a
 * listing of the attachments folder. The results are grouped by message in a hash map, so only the
 * order inside one message's vector carries meaning.
 */
#include "kind/sms/attachments.h"

#include <string_view>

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

std::unordered_map<std::int64_t, std::vector<MessageAttachment>> ReadAttachments(DeviceDatabase &db,
                                                                                const Catalogue &catalogue)
{
    std::unordered_map<std::int64_t, std::vector<MessageAttachment>> attachments;
    const std::vector<std::string> present = db.Columns("attachment");
    if (present.empty())
        return attachments;
    // Columns a table may lack go through this, so the SQL stays valid and keeps five result
    // columns in the order of the names given to Query.
    auto column = [&present](const char *name) { return DeviceDatabase::ColumnOrNull(present, "a.", name); };
    const std::string sql = "select maj.message_id,a.filename," + column("mime_type") + "," +
                            column("transfer_name") + "," + column("total_bytes") +
                            " from message_attachment_join maj join attachment a on a.ROWID = maj.attachment_id "
                            "order by maj.message_id,a.ROWID";
    // The keys are views: the text they point to is owned outside this map and must outlive the
    // query.
    std::unordered_map<std::string_view, std::size_t> files;
    bool filesRead = false;
    db.Query(sql, {"message_id", "filename", "mime_type", "transfer_name", "total_bytes"},
             [&](const DeviceDatabase::Row &row) {
                 // The folder is listed at the first row, so a database without attachments never
                 // pays for it.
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
                 // A negative count would become a huge unsigned one; 0 marks the size as unknown,
                 // to be filled from the catalogue if the file is found.
                 attachment.size = recorded > 0 ? static_cast<std::uint64_t>(recorded) : 0;
                 auto found = files.find(AttachmentPath(devicePath));
                 if (found != files.end()) {
                     // Returns before the push below, which is what leaves a folder out.
                     if (catalogue.File(found->second).isFolder)
                         return;
                     attachment.path = catalogue.PlannedPath(found->second);
                     if (attachment.size == 0)
                         attachment.size = catalogue.FileSize(found->second);
                 }
                 attachments[row.Integer("message_id")].push_back(std::move(attachment));
             });
    return attachments;
}

} // namespace br

/*
** The attachments of messages (pictures, videos, voice notes, files), from
** message_attachment_join and attachment, each with the file the backup keeps
** of it.  sms.db names an attachment's file by its path on the device
** ("~/Library/SMS/Attachments/9e/14/<guid>/IMG_0066.HEIC"); the backup keeps it
** under MediaDomain and that path without its home-folder prefix.
*/
#ifndef ATTACHMENTS_H
#define ATTACHMENTS_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace br {

class Catalogue;
class DeviceDatabase;

struct MessageAttachment {
    std::string name; // transfer_name, else the file's own name
    std::string mime; // mime_type, or ""
    std::string path; // where the bytes will be readable (Prepare), or "" when the backup lacks them
    std::uint64_t size = 0;
};

// By message ROWID, in attachment order.
using Attachments = std::unordered_map<std::int64_t, std::vector<MessageAttachment>>;

// The attachments of every message that has some.  An attachment whose file
// is a folder is left out; none when the tables are missing (before iOS 5).
Attachments ReadAttachments(DeviceDatabase &db, const Catalogue &catalogue);

// Adds the attachments of messages deleted from the file, from the join and
// attachment rows it still holds (the attachment row itself may be live).
void AddRecoveredAttachments(DeviceDatabase &db, const Catalogue &catalogue, Attachments &into);

// The MediaDomain path of an attachment's device path, or "" for a path in
// none of the home folder's spellings ("~/", "/var/mobile/", "/private/var/mobile/").
std::string AttachmentPath(const std::string &devicePath);

} // namespace br

#endif

/*
 * Gives each ticked conversation a folder name and copies its attachments there, noting for each
 * attachment where its copy went. The notes are keyed by the attachment's address, so the records
 * must stay in place until the pages are written.
 */
#include "domain/export_attachments.h"

#include "domain/domain_export.h"
#include "domain/export_copies.h"
#include "domain/kind_obj.h"

wxString ConversationFolder(const Sms &sms, int position)
{
    wxString name = DomainExport::SafeName(sms.another.empty() ? sms.phone : sms.another);
    name.Replace("/", "_");
    name.Replace("\\", "_");
    name.Trim(true).Trim(false);
    // Checked after trimming, since a name of blanks only becomes empty there. The two dot names
    // would mean the folder itself or its parent.
    if (name.empty() || name == "." || name == "..")
        name = wxString::Format("Conversation %d", position);
    return "Messages/" + name;
}

void CopyAttachments(const TaskRecord &task, ExportCopies &copies, DomainExport::Links &links)
{
    int position = 0;
    for (int index : task.rows) {
        const Sms *sms = static_cast<const Sms *>(VelCheck((*task.records)[index]));
        // The position rises for every ticked row, with or without attachments, so that
        // WriteConversations, counting the same way, arrives at the same folder names.
        const wxString folder = ConversationFolder(*sms, ++position);
        for (const Message *message : sms->messages)
            for (const Attachment &attachment : message->attachments) {
                const wxString written = copies.Copy(attachment.path, task.folder + "/" + folder, attachment.name);
                // An attachment without a copy gets no link, which the page shows as not in the
                // backup. The path starts at the export folder, not at the disk's root.
                if (!written.empty())
                    links[&attachment] = DomainExport::Utf8(folder + "/" + written);
            }
    }
}

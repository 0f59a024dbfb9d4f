#include "domain/export_attachments.h"

#include "domain/export_progress.h"

#include <set>

#include "domain/domain_export.h"
#include "domain/export_copies.h"
#include "domain/kind_obj.h"
#include "domain/kind_table.h"

namespace {

// In the folder of its category, by the conversation's name.
wxString ConversationFolder(const Sms &sms, int position, int kind)
{
    wxString name = DomainExport::SafeName(sms.another.empty() ? sms.phone : sms.another);
    name.Replace("/", "_");
    name.Replace("\\", "_");
    name.Trim(true).Trim(false);
    if (name.empty() || name == "." || name == "..")
        name = wxString::Format("Conversation %d", position);
    return wxString(kKinds[kind].label) + "/" + name;
}

} // namespace

std::vector<wxString> ConversationFolders(const TaskRecord &task)
{
    std::vector<wxString> folders;
    std::set<wxString> taken;
    int position = 0;
    for (int index : task.rows) {
        const wxString name =
            ConversationFolder(*static_cast<const Sms *>(VelCheck((*task.records)[index])), ++position, task.kind);
        wxString unique = name;
        for (int n = 2; !taken.insert(unique.Lower()).second; ++n)
            unique = wxString::Format("%s (%d)", name, n);
        folders.push_back(unique);
    }
    return folders;
}

void CopyAttachments(const TaskRecord &task, const std::vector<wxString> &folders, ExportCopies &copies,
                     DomainExport::Links &links)
{
    for (std::size_t i = 0; i < task.rows.size() && !task.progress->Cancelled(); ++i) {
        const Sms *sms = static_cast<const Sms *>(VelCheck((*task.records)[task.rows[i]]));
        task.progress->Begin(sms->another.empty() ? sms->phone : sms->another);
        for (const Message *message : sms->messages)
            for (const Attachment &attachment : message->attachments) {
                const wxString written = copies.Copy(attachment.path, task.folder + "/" + folders[i], attachment.name);
                if (!written.empty())
                    links[&attachment] = DomainExport::Utf8(folders[i] + "/" + written);
            }
        task.progress->Done();
    }
}

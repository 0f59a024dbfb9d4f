/*
** The attachments of the ticked conversations, copied beside the messages
** page into Messages/<conversation>/, where the page links them.
*/
#ifndef EXPORT_ATTACHMENTS_H
#define EXPORT_ATTACHMENTS_H

#include <vector>

#include "domain/domain_export.h"

class ExportCopies;
class Sms;

// Each ticked conversation's own folder under Messages/ ("Messages/<name>"),
// in the order of task.rows: its name, else its number among the ticked ones
// from 1; never a path.  A name an earlier one took (in any case: the export
// may go to a drive that ignores it) gets " (2)", so no two share a page.
std::vector<wxString> ConversationFolders(const TaskRecord &task);

// Copies the attachments of task's ticked conversations; links says where each copy went, from the page.
// folders are ConversationFolders(task).
void CopyAttachments(const TaskRecord &task, const std::vector<wxString> &folders, ExportCopies &copies,
                     DomainExport::Links &links);

#endif

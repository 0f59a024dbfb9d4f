/*
** The attachments of the ticked conversations, copied beside the messages
** page into Messages/<conversation>/, where the page links them.
*/
#ifndef EXPORT_ATTACHMENTS_H
#define EXPORT_ATTACHMENTS_H

#include "domain/domain_export.h"

class ExportCopies;
class Sms;

// A conversation's own folder under Messages/ ("Messages/<name>"): its name,
// else its number, position being its place among the ticked ones from 1;
// never a path.
wxString ConversationFolder(const Sms &sms, int position);

// Copies the attachments of task's ticked conversations; links says where each copy went, from the page.
void CopyAttachments(const TaskRecord &task, ExportCopies &copies, DomainExport::Links &links);

#endif

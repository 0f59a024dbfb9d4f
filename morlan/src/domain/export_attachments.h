/*
** The attachments of the ticked conversations, copied beside the messages
** page into Messages/<conversation>/, where the page links them.
*/
#ifndef EXPORT_ATTACHMENTS_H
#define EXPORT_ATTACHMENTS_H

#include "domain/domain_export.h"

class ExportCopies;

// Copies the attachments of task's ticked conversations; links says where each copy went, from the page.
void CopyAttachments(const TaskRecord &task, ExportCopies &copies, DomainExport::Links &links);

#endif

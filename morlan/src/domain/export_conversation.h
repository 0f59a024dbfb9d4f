/*
** One ticked conversation written the way people share it, under Messages/
** of the export folder beside the folder of its attachments: a page of its
** own (bubbles with dates, senders, reactions, replies quoted, earlier
** versions of edits, pictures shown from their copies, HEIC ones converted
** to JPEG beside the original, other attachments linked) and a plain-text
** transcript ("date — sender: text", a message a line).
*/
#ifndef EXPORT_CONVERSATION_H
#define EXPORT_CONVERSATION_H

#include <string>
#include <vector>
#include <wx/string.h>

#include "domain/domain_export.h"
#include "domain/kind_obj.h"
#include "domain/task_thread.h"

// Who wrote a message of sms, as its exports name them: "Me" for the owner,
// "Someone" where a recovered message's side was lost.
std::string MessageAuthor(const Sms &sms, const Message &message);

// "Sent", "Received", or "" where a recovered message's side was lost.
std::string MessageSide(const Message &message);

// What an export says of a deleted message: "Deleted <date>" for one in
// Recently Deleted, "Deleted, recovered from the database" (or "partly
// recovered") for one carved out of it; "" for the others.
std::string DeletedNote(const Message &message);

// The OpenStreetMap page at a shared place (a message with a latitude).
std::string MapAddress(const Message &message);

// The transcript of sms.
std::string ConversationTranscript(const Sms &sms);

// The page of sms; links: where each attachment's copy went, from the export
// folder; shown: the same for pictures the page shows (a JPEG for a HEIC).
std::string ConversationPage(const Sms &sms, const DomainExport::Links &links, const DomainExport::Links &shown);

// Makes a JPEG beside each HEIC picture copied for sms (folder: the export
// folder), and says which file shows each picture.
DomainExport::Links ShownPictures(const Sms &sms, const wxString &folder, const DomainExport::Links &links);

// Writes the page and the transcript of each ticked conversation of task
// (when the page is asked for) and its PDF (FormatPdf) under Messages/, named
// by folders (ConversationFolders(task)); the files' names, from the export
// folder, go to written or failed; pictures a PDF could not show (damaged),
// named there instead, go to unshown as "name: why".
void WriteConversations(const TaskRecord &task, const std::vector<wxString> &folders,
                        const DomainExport::Links &links, std::vector<wxString> &written,
                        std::vector<wxString> &failed, std::vector<wxString> &unshown);

#endif

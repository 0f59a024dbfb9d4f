/*
** The recordings of the ticked voicemail messages, copied beside the page
** into Voicemail/ as "<date> <caller>.amr", each with a WAV converted from
** it beside ("<date> <caller>.wav"): browsers play no AMR.
*/
#ifndef EXPORT_VOICEMAIL_H
#define EXPORT_VOICEMAIL_H

#include <string>
#include <vector>

#include "domain/domain_export.h"

class ExportCopies;

// Copies and converts the recordings of task's ticked messages.  links says,
// by recording, where the page finds it: the WAV's path relative to the
// page where one was made (the original's is that path ending in ".amr"
// instead), else the original's.  A WAV that could not be made is named in
// failed.
void CopyRecordings(const TaskRecord &task, ExportCopies &copies, DomainExport::Links &links,
                    std::vector<wxString> &failed);

// What a page's row links of a recording whose link is as above: the WAV
// ("" without one) and the original.
std::vector<std::string> RecordingCopies(const std::string &link);

#endif

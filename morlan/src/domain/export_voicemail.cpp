#include "domain/export_voicemail.h"

#include <wx/translation.h>

#include "domain/audio_samples.h"
#include "domain/domain_ib.h"
#include "domain/export_copies.h"
#include "domain/kind_obj.h"

namespace {

const char kFolder[] = "Voicemail";

// "2025-11-25 09.30.00 Anna Lindqvist": the date as a file name may hold it
// on every drive, the caller never a path.
wxString CopyStem(const Voicemail &message)
{
    wxString stem = message.date + " " + (message.name.empty() ? message.sender : message.name);
    stem.Replace(":", ".");
    stem.Replace("/", "_");
    stem.Replace("\\", "_");
    return stem.Trim();
}

bool EndsWith(const std::string &text, const char *suffix)
{
    const std::string end(suffix);
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

void CopyRecordings(const TaskRecord &task, ExportCopies &copies, DomainExport::Links &links,
                    std::vector<wxString> &failed)
{
    const wxString folder = task.folder + "/" + kFolder;
    for (int index : task.rows) {
        if (index < 0 || index >= static_cast<int>(task.records->size()))
            continue;
        const Voicemail *message = static_cast<const Voicemail *>(VelCheck((*task.records)[index]));
        const wxString copied = copies.Copy(message->recording.path, folder, CopyStem(*message) + ".amr",
                                            message->deleted ? _("(Recently Deleted)") : wxString());
        if (copied.empty())
            continue;
        const std::string original = DomainExport::Utf8(wxString(kFolder) + "/" + copied);
        const wxString wav = copied.Left(copied.length() - 4) + ".wav";
        const AudioSamples audio = DecodeAudio(DomainExport::Utf8(folder + "/" + copied));
        if (audio.samples.empty() || !DomainExport::WriteBytes(folder + "/" + wav, WavBytes(audio))) {
            failed.push_back(wxString(kFolder) + "/" + wav);
            links[&message->recording] = original;
            continue;
        }
        links[&message->recording] = original.substr(0, original.size() - 4) + ".wav";
    }
}

std::vector<std::string> RecordingCopies(const std::string &link)
{
    if (!EndsWith(link, ".wav"))
        return {"", link};
    return {link, link.substr(0, link.size() - 4) + ".amr"};
}

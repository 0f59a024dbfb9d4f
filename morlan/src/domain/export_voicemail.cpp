/*
 * Copies the chosen voicemail recordings into the export folder, makes a WAV of each beside its
 * copy and notes in links which file stands for it. CopyRecordings walks the task's rows until the
 * user cancels; CopyRecording does one and falls back to the original when no WAV can be made.
 * RecordingCopies goes the other way and works out both files from such a link, relying on the two
 * names differing only in their ending.
 */
#include "domain/export_voicemail.h"

#include <wx/translation.h>

#include "domain/audio_samples.h"
#include "domain/domain_ib.h"
#include "domain/export_copies.h"
#include "domain/export_progress.h"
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
    // Without a name or sender only the date and a space are left, and Trim takes that space off.
    return stem.Trim();
}

bool EndsWith(const std::string &text, const char *suffix)
{
    const std::string end(suffix);
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The copy of message's recording and its WAV; where the page finds it, or "".
std::string CopyRecording(const Voicemail &message, const wxString &folder, ExportCopies &copies,
                          std::vector<wxString> &failed)
{
    const wxString copied = copies.Copy(message.recording.path, folder + "/" + kFolder, CopyStem(message) + ".amr",
                                        message.deleted ? _("(Recently Deleted)") : wxString());
    if (copied.empty())
        return std::string();
    const std::string original = DomainExport::Utf8(wxString(kFolder) + "/" + copied);
    // Built from the name as copied, so recordings with the same date and caller get separate WAVs
    // too.
    const wxString wav = wxString(kFolder) + "/" + copied.Left(copied.length() - 4) + ".wav";
    const AudioSamples audio = DecodeAudio(DomainExport::Utf8(folder + "/" + kFolder + "/" + copied));
    if (audio.samples.empty() || !DomainExport::WriteBytes(folder + "/" + wav, WavBytes(audio))) {
        failed.push_back(wav);
        return original;
    }
    return DomainExport::Utf8(wav);
}

} // namespace

void CopyRecordings(const TaskRecord &task, ExportCopies &copies, DomainExport::Links &links,
                    std::vector<wxString> &failed)
{
    for (int index : task.rows) {
        if (task.progress->Cancelled())
            break;
        if (index < 0 || index >= static_cast<int>(task.records->size()))
            continue;
        const Voicemail *message = static_cast<const Voicemail *>(VelCheck((*task.records)[index]));
        task.progress->Begin(message->Caller());
        const std::string link = CopyRecording(*message, task.folder, copies, failed);
        // Keyed by the recording's address, so a lookup needs the same records, still alive.
        if (!link.empty())
            links[&message->recording] = link;
        task.progress->Done();
    }
}

std::vector<std::string> RecordingCopies(const std::string &link)
{
    if (!EndsWith(link, ".wav"))
        return {"", link};
    // "Voicemail/a.wav" gives itself and "Voicemail/a.amr".
    return {link, link.substr(0, link.size() - 4) + ".amr"};
}

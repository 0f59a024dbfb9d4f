/*
** What the backup keeps beside a voicemail's row: its recording
** "<ROWID>.amr" and its transcript "<ROWID>.transcript", a property list
** with "transcriptionString" and "confidence".
*/
#ifndef VOICEMAIL_FILES_H
#define VOICEMAIL_FILES_H

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace br {

class Catalogue;

struct Transcript {
    std::string text;
    std::string confidence; // "0.87", or "" where none is stored
};

// A transcript's bytes: the property list, or (as a column of some versions
// holds it) the text itself.
Transcript ReadTranscript(std::string_view bytes);

class VoicemailFiles {
public:
    // One walk of the catalogue finds the files of every message.
    explicit VoicemailFiles(const Catalogue &catalogue);

    // Where the recording of row will be readable, and its size; "" and 0
    // when the backup lacks it.
    std::string RecordingPath(std::int64_t row) const;
    std::uint64_t RecordingSize(std::int64_t row) const;

    // The transcript of row, empty when the backup holds none.
    Transcript TranscriptOf(std::int64_t row) const;

private:
    std::size_t Record(std::int64_t row, const char *extension) const;

    const Catalogue &catalogue;
    std::unordered_map<std::string_view, std::size_t> files; // path -> record
};

} // namespace br

#endif

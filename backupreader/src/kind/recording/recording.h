/*
** The voice-memo scanner (KIND_VOICE_MEMOS): each recording with the stored
** audio file whose catalogue path contains the recording's file name.
*/
#ifndef RECORDING_H
#define RECORDING_H

#include <string>
#include <vector>

#include "base/kind.h"

namespace br {

class VoiceMemos : public VelBase {
public:
    std::string date;
    std::string duration;
    std::string name;       // title, else file name on the device, or ""
    std::string fileName;   // file name on the device, or ""
    std::string path;       // the stored audio file, or ""
    std::uint64_t size = 0; // of the stored file
};

class Recording : public Kind {
public:
    ~Recording() override;

    // Every memo in row order, found or not; null when there is none.
    plist_t Scan(const Catalogue *manifest, std::int32_t flag) override;

private:
    void AddMemo(char **columns);
    void FindFiles();

    std::vector<VoiceMemos *> memos;
    const Catalogue *manifest = nullptr;
};

} // namespace br

#endif

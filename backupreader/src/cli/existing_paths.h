/*
** The command line's view of an encrypted backup's files.  Pictures, voice
** memos and attachments are decrypted only when a program asks for them
** (PrepareFile), into a private folder that goes when the process ends: a
** "path" the tool printed for them would name a file that never exists.
** Such a path is printed as "", as for a file the backup lacks.
*/
#ifndef EXISTING_PATHS_H
#define EXISTING_PATHS_H

#include "result/result_sink.h"

class ExistingPathsSink : public br::ResultSink {
public:
    explicit ExistingPathsSink(br::ResultSink &out) : out(out) {}

    void BeginArray() override { out.BeginArray(); }
    void BeginDict() override { out.BeginDict(); }
    void End() override { out.End(); }
    void Uint(std::uint64_t value) override { out.Uint(value); }

protected:
    void PutKey(const char *key, std::size_t length) override;
    void PutText(std::string_view text) override;

private:
    br::ResultSink &out;
    bool path = false; // the next text is a "path"
};

#endif

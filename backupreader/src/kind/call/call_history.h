/*
** The call-history scanner (KIND_CALL_HISTORY): the calls of call_history.db
** (up to iOS 7) and then those of CallHistory.storedata (iOS 8 on), whichever
** the backup holds.  Calls without a stored name get the name of the contact
** whose value equals their number.
*/
#ifndef CALL_HISTORY_H
#define CALL_HISTORY_H

#include <string>
#include <vector>

#include "base/kind.h"

namespace br {

class Contact;

class Call : public VelBase {
public:
    std::string name;
    std::string address;
    std::string date;
    std::string type; // "Incoming", "Outgoing", "Missed" or "Unknown"
    std::string duration;
    std::string countryCode;
    std::string networkCode;
    std::string service = "Phone"; // "FaceTime Video", "FaceTime Audio" or a VoIP app's id
};

class CallHistory : public StreamedKind {
public:
    ~CallHistory() override;

    void SetContact(Contact *linked) { contact = linked; }

    // One dictionary per call in row order, or null when there is none.  Once
    // calls were read they are served from memory.
    bool ScanTo(const Catalogue *manifest, std::int32_t flag, ResultSink &sink) override;

private:
    void Load();
    void AddCall(char **columns);
    void PutNames();

    std::vector<Call *> calls;
    const Catalogue *manifest = nullptr;
    Contact *contact = nullptr;
};

} // namespace br

#endif

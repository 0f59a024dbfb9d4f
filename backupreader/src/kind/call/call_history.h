/*
** The call-history scanner (KIND_CALL_HISTORY): the calls of call_history.db
** (up to iOS 7) and then those of CallHistory.storedata (iOS 8 on), whichever
** the backup holds, then WhatsApp's calls but those the phone's history
** already lists (CallKit writes them there too).  Calls without a stored name get the name of the contact
** whose value equals their number.  Calls are handed on as they are read and
** read again on every scan: only the names of the numbers seen stand in memory.
*/
#ifndef CALL_HISTORY_H
#define CALL_HISTORY_H

#include <functional>
#include <string_view>

#include "base/kind.h"
#include "carve/recovery_marks.h"

namespace br {

class Contact;

// One call as its row gives it; the texts are valid while the row is.
struct Call {
    std::string_view name;
    std::string_view address;
    std::string_view date;
    std::string_view type; // "Incoming", "Outgoing", "Missed" or "Unknown"
    std::string_view duration;
    std::string_view countryCode;
    std::string_view networkCode;
    std::string_view service = "Phone"; // "FaceTime Video", "FaceTime Audio" or a calling app's name
    carve::Recovery recovery = carve::Recovery::Live;
    double moment = 0;   // seconds since 1970, and
    double seconds = -1; // the length in seconds, where the reader knows them
};

// Where a reader of one generation hands each call it reads.
using CallHandler = std::function<void(const Call &call)>;

class CallHistory : public StreamedKind {
public:
    void SetContact(Contact *linked) { contact = linked; }

    // One dictionary per call in row order, or null when there is none.
    bool ScanTo(const Catalogue *manifest, std::int32_t flag, ResultSink &sink) override;

private:
    Contact *contact = nullptr;
};

} // namespace br

#endif

/*
** Visual voicemail (KIND_VOICEMAIL): Library/Voicemail/voicemail.db, one
** item per message of its inbox (trashed ones marked recently deleted), of
** its table of messages removed from the inbox (marked so too) and, with
** recovered rows asked for, those the file still holds after they went.
** Each names its caller from the address book and carries the recording and
** transcript the backup holds beside it.  Null without voicemail.db: many
** phones have none, as visual voicemail depends on the carrier.
*/
#ifndef VOICEMAIL_H
#define VOICEMAIL_H

#include "base/kind.h"

namespace br {

class Contact;

class Voicemail : public StreamedKind {
public:
    void SetContact(Contact *linked) { contact = linked; }

    bool ScanTo(const Catalogue *manifest, std::int32_t flag, ResultSink &sink) override;

private:
    Contact *contact = nullptr;
};

} // namespace br

#endif

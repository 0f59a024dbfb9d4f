/*
** WhatsApp's own call history (CallHistory.sqlite in each app's group
** domain): one call per ZWACDCALLEVENT with its outcome, the aggregate it
** belongs to (video, missed, incoming: not columns of the event) and its
** first participant, joined to the calls category as the app "WhatsApp".
*/
#ifndef WHATSAPP_CALLS_H
#define WHATSAPP_CALLS_H

#include "kind/call/call_history.h"

namespace br {

class Catalogue;
class LocalClock;

// True when the backup holds a WhatsApp call history.
bool HasWhatsAppCalls(const Catalogue &catalogue);

// Hands every WhatsApp call to handle, oldest first.
void ReadWhatsAppCalls(const Catalogue &catalogue, LocalClock &clock, const CallHandler &handle);

} // namespace br

#endif

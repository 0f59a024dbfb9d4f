/*
** The events of the backup's dated items, one category at a time: what each
** moment means ("Call started", "Message received", "Note modified", …), a
** line that says what happened, the person it was with, the item's identity
** and its deleted mark.  Items come as their scans give them, their dates
** read in UTC; an item without a date (or with the epoch a device writes
** for none) gives no event.
*/
#ifndef TIMELINE_EVENTS_H
#define TIMELINE_EVENTS_H

#include <cstdint>
#include <functional>
#include <string>

#include "backupreader.h"
#include "timeline/item_stream.h"

namespace br {

struct TimelineEvent {
    std::int64_t seconds = 0; // since 1970, UTC
    const char *meaning = "";
    std::string message;
    std::string person;
    std::string id;      // "<category>/<place in its scan>", a message's "…/<guid>"
    std::string deleted; // "", "recently", "recovered" or "recovered partly"
    std::string once;    // a message's guid: one event however many conversations show it; else ""
};

using EventHandler = std::function<void(const TimelineEvent &event)>;

// The events of item, the place-th of category's scan.
void ItemEvents(KindSelector category, const ItemFields &item, std::size_t place, const EventHandler &handle);

// The event of message, of the conversation at place in a scan of messages or WhatsApp.
void MessageEvent(KindSelector category, const ItemFields &conversation, std::size_t place,
                  const ItemFields &message, const EventHandler &handle);

// The identity of the item at place in category's scan, "<category>/<place>",
// and of a message of that conversation, "<category>/<place>/<guid>" (its date
// where it has no guid).
std::string ItemId(KindSelector category, std::size_t place);
std::string MessageId(KindSelector category, std::size_t place, const ItemFields &message);

// A scan's "YYYY-MM-DD hh:mm:ss" read as UTC; false for "" and for the
// epochs of 1970 and 2001 that stand for no date.
bool UtcSeconds(std::string_view text, std::int64_t &seconds);

} // namespace br

#endif

/*
** The backup seen as one timeline: every dated item of the categories read,
** in time order, a few bytes each; what an event says (its meaning, person
** and summary) is made from its record when it is shown.
*/
#ifndef TIMELINE_H
#define TIMELINE_H

#include <cstdint>
#include <ctime>
#include <vector>
#include <wx/string.h>

class Device;

struct TimelineEvent {
    std::time_t moment = 0;
    std::uint32_t record = 0;  // in the category's results
    std::uint32_t message = 0; // in a conversation's messages
    std::uint8_t kind = 0;     // KIND_ code
};

// The events of device's results in time order, those of one moment in the
// categories' order; items without a date give none.
std::vector<TimelineEvent> CollectTimeline(const Device &device);

// What an event's moment means ("Call started", "Message received", …), who
// it was with, what happened in a line, and whether its item was deleted.
wxString EventMeaning(const Device &device, const TimelineEvent &event);
wxString EventPerson(const Device &device, const TimelineEvent &event);
wxString EventSummary(const Device &device, const TimelineEvent &event);
bool EventDeleted(const Device &device, const TimelineEvent &event);

#endif

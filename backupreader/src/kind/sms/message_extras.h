/*
** The few message rows that are more than a text: reactions (handed to
** Reactions), replies, edits, audio messages, balloons, group events and
** effects.  They are found in one pass over the message table before the
** conversations are read, so that the main query stays narrow: each column
** it carries also goes through the sort of every conversation's messages.
*/
#ifndef MESSAGE_EXTRAS_H
#define MESSAGE_EXTRAS_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "kind/sms/reactions.h"

namespace br {

class DeviceDatabase;

struct MessageExtra {
    std::string replyTo;  // thread_originator_guid
    std::string summary;  // message_summary_info of an edited message
    std::string balloon;  // balloon_bundle_id
    std::string title;    // group_title
    std::string effect;   // expressive_send_style_id
    std::int64_t itemType = 0, action = 0, otherHandle = 0;
    bool edited = false, audio = false;
};

class MessageExtras {
public:
    // Reads the rows that are more than a text, placing reactions in
    // reactions; nothing for a table without such columns.
    void Read(DeviceDatabase &db, const std::vector<std::string> &columns, Reactions &reactions);

    // What the message of ROWID carries besides its text, or null.
    const MessageExtra *Of(std::int64_t rowId) const;

    void Clear() { extras_.clear(); }

private:
    std::unordered_map<std::int64_t, MessageExtra> extras_;
};

} // namespace br

#endif

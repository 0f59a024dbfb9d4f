/*
** What a bubble says besides the message's own text: the quote of the
** message a reply answers, the reactions' badges and who placed them, the
** mark of an edited message and its earlier versions, the line of an audio
** message, the mark of a recently deleted message, and an attachment's line.
*/
#ifndef MESSAGE_LINES_H
#define MESSAGE_LINES_H

#include <wx/string.h>

#include "domain/kind_obj.h"

// What a line of a bubble is, for its colour and what a click on it does.
// Recovered: the text of a message carved out of the database, in grey.
// Location: a shared place's line, which opens a map at it.
enum class LineRole { Text, Sender, Quote, Attachment, Audio, Reactions, Edited, Deleted, Recovered, Location };

// "↪ " and the first line of the answered message's text, cut to a short width.
wxString QuoteLine(const Message &answered);

// The reactions as badges ("❤️ 👍 🍕"); "" when there are none.
wxString ReactionBadges(const Message &message);
// Who placed each reaction, a line each ("Anna: ❤️ love").
wxString ReactionNames(const Message &message);

// The earlier versions of an edited message, a paragraph each with its date.
wxString EarlierVersions(const Message &message);

// An audio message or a voice note: its play action and length ("▶ Audio
// message, 0:04", "▶ Voice note, 0:12"), without the length when it cannot be read.
wxString AudioLine(const Message &message, double seconds);

// Whether message is a recording that its line plays.
bool IsPlayed(const Message &message);

// A shared location's line ("📍 Open the map"), which opens MapAddress.
wxString LocationLine();

// A recently deleted message's mark: "Deleted" and when.
wxString DeletedLine(const Message &message);

// An attachment by its name and size, or "not in backup".
wxString AttachmentLine(const Attachment &attachment);

#endif

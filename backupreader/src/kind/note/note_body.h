/*
** The text of a note of NoteStore.sqlite: ZDATA is gzip (or zlib) around a
** protobuf NoteStoreProto whose field 2 (Document) holds field 3 (Note)
** whose field 2 is the plain text.
*/
#ifndef NOTE_BODY_H
#define NOTE_BODY_H

#include <string>
#include <string_view>

namespace br {

// The plain text, or "" when the data cannot be inflated or parsed.
std::string NoteBodyText(std::string_view data);

// The title the phone gives a note: its text's first line, up to any of ends.
std::string FirstLine(std::string_view text, const char *ends = "\n");

} // namespace br

#endif

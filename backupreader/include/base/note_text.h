/*
** The text of a note as a person reads it.  Notes of iOS 8 and earlier are
** stored as HTML ("Title<div>Body</div><div><br></div>"); later ones as plain
** text, which passes through unchanged.  Shared by the program and the
** command-line tool's CSV, so that both say the same.
*/
#ifndef NOTE_TEXT_H
#define NOTE_TEXT_H

#include <string>

// body (UTF-8) without its tags, its entities decoded, with a line break for
// each <br> and between blocks; body itself when it holds no HTML tag.
std::string NoteText(const std::string &body);

// A message's text without the object-replacement characters that stand
// where its attachments were, and without the space around them.
std::string WithoutPlaceholders(std::string text);

#endif

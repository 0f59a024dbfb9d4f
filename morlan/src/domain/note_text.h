/*
** The text of a note as a person reads it.  Notes of iOS 8 and earlier are
** stored as HTML ("Title<div>Body</div><div><br></div>"); later ones as plain
** text, which passes through unchanged.
*/
#ifndef NOTE_TEXT_H
#define NOTE_TEXT_H

#include <wx/string.h>

// body without its tags, its entities decoded, with a line break for each
// <br> and between blocks; body itself when it holds no HTML tag.
wxString NoteText(const wxString &body);

#endif

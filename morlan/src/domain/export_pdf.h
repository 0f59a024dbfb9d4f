/*
** One conversation as a PDF, drawn with Cairo's PDF surface (text laid out
** by Pango through the toolkit's Cairo renderer, so it stays text): pages A4
** or Letter as the user's locale has them, the conversation's name and date
** range at the top of each page and its number at the bottom, bubbles as
** the program shows them, and pictures scaled to the text's width, their
** JPEG bytes embedded as they are.
*/
#ifndef EXPORT_PDF_H
#define EXPORT_PDF_H

#include <vector>
#include <wx/string.h>

#include "domain/domain_export.h"
#include "domain/kind_obj.h"

// Writes the PDF of sms to path; shown: the copies (from folder) that show
// its pictures.  A copy that is no picture it can draw (a damaged file) is
// named in its place and added to unshown.  False when it cannot be written.
bool WriteConversationPdf(const Sms &sms, const wxString &folder, const wxString &path,
                          const DomainExport::Links &shown, std::vector<wxString> &unshown);

// True when the user's locale (LC_PAPER, LC_ALL or LANG) is of a country
// that prints on Letter paper.
bool UsesLetterPaper();

#endif

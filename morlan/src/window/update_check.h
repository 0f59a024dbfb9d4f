/*
** The update check: on request the program fetches the maker's update file,
** finds this product's latest version in it and tells the user whether a
** newer one exists.  The answer reaches the main frame as UpdateResultEvent.
*/
#ifndef UPDATE_CHECK_H
#define UPDATE_CHECK_H

#include <wx/event.h>
#include <wx/stream.h>
#include <wx/xml/xml.h>

// Carries the latest version in its string; "" when none was obtained.
wxDECLARE_EVENT(UpdateResultEvent, wxCommandEvent);

// Fetches the update file of DomainOption (a few seconds at most) and queues
// the result to the application's top window.  Nothing is queued when the
// address does not parse.
void CheckForUpdate();

// The version that the file names for this product, or "".
wxString ParseUpdateFile(wxInputStream &stream);

// In any child of the root: an attribute equal to product, then the next
// attribute's value.  The last such child wins.
wxString FindVersion(const wxXmlDocument &document, const wxString &product);

// Negative when latest is newer than current.  Versions compare as up to
// three dotted numbers of up to three digits (larger parts count as 999);
// parts after the third are ignored.
int CompareVersions(const wxString &current, const wxString &latest);

// What the user is told about latest; offerDownload is set when the answer
// asks whether to open the product page.
wxString UpdateMessage(const wxString &latest, bool &offerDownload);

#endif

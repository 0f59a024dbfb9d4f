/*
** What the item grid shows of each text category: the columns with their
** labels and widths, and the values of one record's row.
*/
#ifndef KIND_COLUMNS_H
#define KIND_COLUMNS_H

#include <string>
#include <vector>
#include <wx/arrstr.h>

#include "base/vel_base.h"
#include "domain/kind_obj.h"
#include "domain/kind_table.h"

// The columns of category kind (0 to 7) in a grid gridWidth pixels wide.
std::vector<KindColumn> KindColumns(int kind, int gridWidth);

// The voicemail grid's columns that play a message and show its transcript.
constexpr int kVoicemailPlayColumn = 4;
constexpr int kVoicemailTranscriptColumn = 5;

// The texts of record's row, one per column.
wxArrayString KindRowValues(int kind, const VelBase *record);

// Whether record of category kind was carved out of its database.
Recovered KindRecovered(int kind, const VelBase *record);

// Appends to text everything a search finds record by, in lower case
// (UTF-8): its row's texts, a contact's labels and values, a conversation's
// messages and their attachments' names, a voicemail's number and whole
// transcript; a line each.
void AppendSearchText(std::string &text, int kind, const VelBase *record);

// Whether record's search text holds lower (a SearchCase text); buffer is
// room reused from one record to the next.
bool RecordMatches(int kind, const VelBase *record, const std::string &lower, std::string &buffer);

// What a search finds a message by, as AppendSearchText gives it: its text, its
// attachments' names and the earlier versions of an edited message.
std::string MessageSearchText(const Message &message);

// text in lower case (UTF-8), as AppendSearchText gives it.
std::string SearchCase(const wxString &text);
void AppendSearchCase(std::string &out, const wxString &text);
void AppendSearchCase(std::string &out, const std::string &utf8);
std::string SearchCase(const std::string &utf8);

#endif

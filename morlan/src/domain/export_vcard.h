/*
** Contacts as vCard 4.0 (RFC 6350), one card per contact in one file.  The
** reader gives each number, address and e-mail as a label and a text; the
** text decides which property it becomes.
*/
#ifndef EXPORT_VCARD_H
#define EXPORT_VCARD_H

#include <string>
#include <vector>

#include "domain/kind_obj.h"

std::string VCards(const RecordList &contacts, const std::vector<int> &indices);

#endif

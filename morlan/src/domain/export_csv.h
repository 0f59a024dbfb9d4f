/*
** Text categories as CSV (RFC 4180): UTF-8 with a byte-order mark (so that
** spreadsheet programs take it as UTF-8), one header row, CRLF line ends.
** Each row is one item; a conversation gives a row per message, a contact one
** row with its labels and values in the last column.
*/
#ifndef EXPORT_CSV_H
#define EXPORT_CSV_H

#include <string>

#include "domain/domain_export.h"
#include "domain/kind_obj.h"

// The rows of the records at indices, the titles first.
DomainExport::Table CsvTable(int kind, const RecordList &records, const std::vector<int> &indices,
                             const DomainExport::Links &links);

std::string Csv(const DomainExport::Table &table);

#endif

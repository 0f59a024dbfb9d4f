/*
** The rows of text categories in a CSV file (written by csv::Text), the
** header row first.  Each row is one item; a conversation gives a row per
** message, a contact one row with its labels and values in the last column.
*/
#ifndef EXPORT_CSV_H
#define EXPORT_CSV_H

#include <string>

#include "domain/domain_export.h"
#include "domain/kind_obj.h"

// The rows of the records at indices, the titles first.
DomainExport::Table CsvTable(int kind, const RecordList &records, const std::vector<int> &indices,
                             const DomainExport::Links &links);

#endif

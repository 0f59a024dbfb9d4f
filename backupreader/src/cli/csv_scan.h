/*
** backupreader-cli scan --format csv: a text category as the program's CSV
** export writes it (the same titles, rows and cells, with the zone in the
** titles of the time columns), for an export in which no attachment was
** copied: the tool copies none.  Media categories have no CSV.
*/
#ifndef CSV_SCAN_H
#define CSV_SCAN_H

#include <string>

#include "backupreader.h"

// True when kind has a CSV form.
bool HasCsv(KindSelector kind);

// The CSV file of kind in entry.
std::string CsvScan(BackupEntry &entry, KindSelector kind);

#endif

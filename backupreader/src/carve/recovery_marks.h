/*
** How a record says that it was carved out of a database file: "deleted":
** "recovered", and "recovered": "partly" where a column of its row was lost.
** Readers select "recovered_partly" beside their columns: NULL on a live row
** (the table has no such column), 0 or 1 on a recovered one.
*/
#ifndef RECOVERY_MARKS_H
#define RECOVERY_MARKS_H

#include <plist/plist.h>

#include "kind/device_database.h"

namespace br {

class ResultSink;

namespace carve {

// The column a reader selects to learn whether a row was recovered.
extern const char kRecoveredPartly[];

enum class Recovery { Live, Whole, Partly };

Recovery RecoveryOf(const DeviceDatabase::Row &row);
void PutRecovery(ResultSink &sink, Recovery recovery);
void SetRecovery(plist_t dict, Recovery recovery);

} // namespace carve
} // namespace br

#endif

/*
** Calls of iOS 8 and later: the Core Data store
** HomeDomain Library/CallHistoryDB/CallHistory.storedata, table ZCALLRECORD.
*/
#ifndef SCHEMA_STOREDATA_H
#define SCHEMA_STOREDATA_H

#include "kind/call/call_history.h"

namespace br {

class Catalogue;
class LocalClock;

// Hands the store's calls to handle in Z_PK order, their dates read by clock;
// with recover, then those deleted from the file that it still holds.
void ReadStoredataCalls(const Catalogue &catalogue, LocalClock &clock, bool recover, const CallHandler &handle);

} // namespace br

#endif

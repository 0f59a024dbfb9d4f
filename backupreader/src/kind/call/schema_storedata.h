/*
** Calls of iOS 8 and later: the Core Data store
** HomeDomain Library/CallHistoryDB/CallHistory.storedata, table ZCALLRECORD.
*/
#ifndef SCHEMA_STOREDATA_H
#define SCHEMA_STOREDATA_H

#include <vector>

namespace br {

class Call;
class Catalogue;

// Appends the store's calls in Z_PK order, made with VEL_NEW.  False when the
// store is missing or could not be read to its end.
bool ReadStoredataCalls(const Catalogue &catalogue, std::vector<Call *> &calls);

} // namespace br

#endif

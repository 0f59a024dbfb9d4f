/*
** Kind is the base of the eight category scanners.  ScanKind reaches every
** scanner through Scan alone.
*/
#ifndef KIND_H
#define KIND_H

#include <cstdint>
#include <plist/plist.h>

#include "base/vel_base.h"

namespace br {

class Catalogue;
class ResultSink;

class Kind : public VelBase {
public:
    // Returns a new property-list array owned by the caller, or null, as each
    // scanner documents.  flag selects a subset for the calendar and photo
    // scanners and is ignored by the others.
    virtual plist_t Scan(const Catalogue *manifest, std::int32_t flag) = 0;

    // The same result handed to sink; false where Scan gives null.  Unless a
    // scanner makes it as it reads, the tree of Scan is handed over.
    virtual bool ScanTo(const Catalogue *manifest, std::int32_t flag, ResultSink &sink);

    // Which deleted items scans give (BR_DELETED_*: by default what the phone
    // keeps in Recently Deleted); set from the backup entry before each scan.
    void SetDeletedItems(std::int32_t which);

protected:
    bool recentlyDeleted = true;
    bool recoveredRows = false; // deleted rows carved out of the database files
};

// A scanner that hands its result over as it reads: Scan builds the tree from ScanTo.
class StreamedKind : public Kind {
public:
    plist_t Scan(const Catalogue *manifest, std::int32_t flag) final;
    bool ScanTo(const Catalogue *manifest, std::int32_t flag, ResultSink &sink) override = 0;
};

} // namespace br

#endif

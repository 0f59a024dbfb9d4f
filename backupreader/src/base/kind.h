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

class Kind : public VelBase {
public:
    // Returns a new property-list array owned by the caller, or null, as each
    // scanner documents.  flag selects a subset for the calendar and photo
    // scanners and is ignored by the others.
    virtual plist_t Scan(const Catalogue *manifest, std::int32_t flag) = 0;
};

} // namespace br

#endif

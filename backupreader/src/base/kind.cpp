/*
 * Gives a scanner two ways of returning its result, each built on the other: Kind::ScanTo hands
 * over a finished tree, while StreamedKind::Scan collects a tree from what ScanTo hands over.
 */
#include "base/kind.h"

#include "backupreader.h"
#include "result/plist_sink.h"

namespace br {

void Kind::SetDeletedItems(std::int32_t which)
{
    recentlyDeleted = which != BR_DELETED_NONE;
    recoveredRows = which == BR_DELETED_ALL;
}

bool Kind::ScanTo(const Catalogue *manifest, std::int32_t flag, ResultSink &sink)
{
    plist_t result = Scan(manifest, flag);
    if (result == nullptr)
        return false;
    // The tree belongs to this function once Scan returns it, so it is freed after the sink has
    // been fed.
    EmitPlist(result, sink);
    plist_free(result);
    return true;
}

plist_t StreamedKind::Scan(const Catalogue *manifest, std::int32_t flag)
{
    PlistSink sink;
    return ScanTo(manifest, flag, sink) ? sink.Take() : nullptr;
}

} // namespace br

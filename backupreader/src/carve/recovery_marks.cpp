/*
 * Translates the recovered_partly column of a selected row into a Recovery value, and that value
 * into the same marks for a result sink or a plist dictionary. Live rows get no mark.
 */
#include "carve/recovery_marks.h"

#include "result/result_sink.h"
#include "util/utils.h"

namespace br::carve {

const char kRecoveredPartly[] = "recovered_partly";

Recovery RecoveryOf(const DeviceDatabase::Row &row)
{
    // NULL has to be told apart from 0 first: NULL means a live row, 0 a recovered one with
    // nothing lost.
    if (row.IsNull(kRecoveredPartly))
        return Recovery::Live;
    return row.Integer(kRecoveredPartly) != 0 ? Recovery::Partly : Recovery::Whole;
}

void PutRecovery(ResultSink &sink, Recovery recovery)
{
    if (recovery == Recovery::Live)
        return;
    sink.Text("deleted", "recovered");
    if (recovery == Recovery::Partly)
        sink.Text("recovered", "partly");
}

void SetRecovery(plist_t dict, Recovery recovery)
{
    if (recovery == Recovery::Live)
        return;
    DictSetString(dict, "deleted", "recovered");
    if (recovery == Recovery::Partly)
        DictSetString(dict, "recovered", "partly");
}

} // namespace br::carve

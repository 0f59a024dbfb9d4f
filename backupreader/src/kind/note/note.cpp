/*
** Reads Library/Notes/notes.sqlite; the newer store has its own file.  Dates are seconds since 2001-01-01 with a
** fraction, which is dropped.
*/
#include "kind/note/note.h"

#include "carve/recovered_table.h"
#include "carve/recovery_marks.h"
#include "kind/device_database.h"
#include "kind/note/schema_notestore.h"
#include "catalogue/catalogue.h"
#include "util/utils.h"

namespace br {
namespace {

const char kDomain[] = "HomeDomain";
const char kRelativePath[] = "Library/Notes/notes.sqlite";
const char kQuery[] = "select t.ZCREATIONDATE,t.ZMODIFICATIONDATE,t.ztitle,b.ZCONTENT,NULL from ZNOTE t "
                      "inner join ZNOTEBODY b on t.zbody = b.Z_PK";
// Notes deleted from the file, with their bodies, deleted or not; a note
// whose body is gone is partly recovered.
const char kRecoveredQuery[] =
    "select t.ZCREATIONDATE,t.ZMODIFICATIONDATE,t.ztitle,b.ZCONTENT,t.recovered_partly or b.ZCONTENT is null "
    "from recovered_ZNOTE t left join (select Z_PK,ZCONTENT from ZNOTEBODY union all "
    "select Z_PK,ZCONTENT from recovered_ZNOTEBODY) b on t.zbody = b.Z_PK";

} // namespace

plist_t Note::Scan(const Catalogue *manifest, std::int32_t)
{
    plist_t result = plist_new_array();
    DeviceDatabase db(*VelCheck(manifest), kDomain, kRelativePath);
    const DeviceDatabase::RowHandler put = [result](char **columns) {
        plist_t dict = plist_new_dict();
        plist_array_append_item(result, dict);
        DictSetString(dict, "create_date", FormatMacTime(static_cast<std::int32_t>(ReadInteger(columns[0]))));
        DictSetString(dict, "modify_date", FormatMacTime(static_cast<std::int32_t>(ReadInteger(columns[1]))));
        DictSetString(dict, "title", columns[2]);
        DictSetString(dict, "body", columns[3]);
        if (columns[4] != nullptr)
            carve::SetRecovery(dict, ReadInteger(columns[4]) != 0 ? carve::Recovery::Partly : carve::Recovery::Whole);
    };
    if (db.Run(kQuery, put) && recoveredRows) {
        carve::LoadRecoveredRows(db, "ZNOTE");
        carve::LoadRecoveredRows(db, "ZNOTEBODY");
        db.Run(kRecoveredQuery, put);
    }
    // The store of iOS 9 on comes after the legacy notes, when both exist.
    AppendNoteStoreNotes(*manifest, result, recentlyDeleted, recoveredRows);
    return result;
}

} // namespace br

/*
** Reads Library/Notes/notes.sqlite; the newer store has its own file.  Dates are seconds since 2001-01-01 with a
** fraction, which is dropped.
*/
#include "kind/note/note.h"

#include "carve/recovered_table.h"
#include "carve/recovery_marks.h"
#include "kind/device_database.h"
#include "kind/note/note_body.h"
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
// Bodies whose note the file no longer holds at all, partly recovered.
const char kOrphanQuery[] =
    "select NULL,NULL,NULL,b.ZCONTENT,1 from recovered_ZNOTEBODY b where b.ZCONTENT is not null "
    "and b.Z_PK not in (select ZBODY from ZNOTE where ZBODY is not null) "
    "and b.Z_PK not in (select ZBODY from recovered_ZNOTE where ZBODY is not null)";

} // namespace

plist_t Note::Scan(const Catalogue *manifest, std::int32_t)
{
    plist_t result = plist_new_array();
    DeviceDatabase db(*VelCheck(manifest), kDomain, kRelativePath);
    const DeviceDatabase::RowHandler put = [result](char **columns) {
        plist_t dict = plist_new_dict();
        plist_array_append_item(result, dict);
        // A date a recovered row lost stays empty.
        const bool recovered = columns[4] != nullptr;
        for (int i : {0, 1})
            DictSetString(dict, i == 0 ? "create_date" : "modify_date",
                          recovered && columns[i] == nullptr
                              ? std::string()
                              : FormatMacTime(static_cast<std::int32_t>(ReadInteger(columns[i]))));
        // A recovered body without its note is titled as the phone titles a note, by its first line (the body
        // is HTML: it ends at the first tag).
        DictSetString(dict, "title",
                      recovered && columns[2] == nullptr ? FirstLine(MakeString(columns[3]), "\n<") : MakeString(columns[2]));
        DictSetString(dict, "body", columns[3]);
        if (columns[4] != nullptr)
            carve::SetRecovery(dict, ReadInteger(columns[4]) != 0 ? carve::Recovery::Partly : carve::Recovery::Whole);
    };
    if (db.Run(kQuery, put) && recoveredRows) {
        carve::LoadRecoveredRows(db, "ZNOTE");
        carve::LoadRecoveredRows(db, "ZNOTEBODY");
        if (db.Run(kRecoveredQuery, put))
            db.Run(kOrphanQuery, put);
    }
    // The store of iOS 9 on comes after the legacy notes, when both exist.
    AppendNoteStoreNotes(*manifest, result, recentlyDeleted, recoveredRows);
    return result;
}

} // namespace br

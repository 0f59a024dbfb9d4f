/*
** Reads Library/Notes/notes.sqlite; the newer store has its own file.  Dates are seconds since 2001-01-01 with a
** fraction, which is dropped.
*/
#include "kind/note/note.h"

#include "kind/device_database.h"
#include "kind/note/schema_notestore.h"
#include "catalogue/catalogue.h"
#include "util/utils.h"

namespace br {
namespace {

const char kDomain[] = "HomeDomain";
const char kRelativePath[] = "Library/Notes/notes.sqlite";
const char kQuery[] = "select t.ZCREATIONDATE,t.ZMODIFICATIONDATE,t.ztitle,b.ZCONTENT from ZNOTE t "
                      "inner join ZNOTEBODY b on t.zbody = b.Z_PK";

} // namespace

plist_t Note::Scan(const Catalogue *manifest, std::int32_t)
{
    plist_t result = plist_new_array();
    DeviceDatabase db(*VelCheck(manifest), kDomain, kRelativePath);
    db.Run(kQuery, [result](char **columns) {
        plist_t dict = plist_new_dict();
        plist_array_append_item(result, dict);
        DictSetString(dict, "create_date", FormatMacTime(static_cast<std::int32_t>(ReadInteger(columns[0]))));
        DictSetString(dict, "modify_date", FormatMacTime(static_cast<std::int32_t>(ReadInteger(columns[1]))));
        DictSetString(dict, "title", columns[2]);
        DictSetString(dict, "body", columns[3]);
    });
    // The store of iOS 9 on comes after the legacy notes, when both exist.
    AppendNoteStoreNotes(*manifest, result, recentlyDeleted);
    return result;
}

} // namespace br

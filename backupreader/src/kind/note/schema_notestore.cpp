#include "kind/note/schema_notestore.h"

#include <algorithm>
#include <string>
#include <vector>

#include "carve/recovered_table.h"
#include "carve/recovery_marks.h"
#include "kind/device_database.h"
#include "kind/note/note_body.h"
#include "util/utils.h"

namespace br {
namespace {

const char kDomain[] = "AppDomainGroup-group.com.apple.notes";
const char kRelativePath[] = "NoteStore.sqlite";
const char kNotes[] = "ZICCLOUDSYNCINGOBJECT";
// The creation date moved from ZCREATIONDATE1 to ZCREATIONDATE3 in iOS 15;
// the first one a row fills is taken.
const char *const kCreationColumns[] = {"ZCREATIONDATE3", "ZCREATIONDATE1", "ZCREATIONDATE"};

// The notes of from joined with their data in data ("ZICNOTEDATA", or a
// subquery giving ZNOTE and ZDATA); partly: the partly-recovered column.
std::string Query(DeviceDatabase &db, const std::string &from, const std::string &data, const char *partly)
{
    const std::vector<std::string> present = db.Columns(kNotes);
    auto column = [&present](const char *name) { return DeviceDatabase::ColumnOrNull(present, "n.", name); };
    std::string created = "coalesce(";
    for (const char *name : kCreationColumns)
        created += column(name) + ",";
    created += "NULL)";
    // Core Data numbers its entities per file: find ICNote's by name.
    const std::string entity = db.Columns("Z_PRIMARYKEY").empty()
                                   ? std::string()
                                   : " where n.Z_ENT = (select Z_ENT from Z_PRIMARYKEY where Z_NAME = 'ICNote')";
    // The folder of type 1 is Recently Deleted.
    const bool folders = std::find(present.begin(), present.end(), "ZFOLDER") != present.end() &&
                         std::find(present.begin(), present.end(), "ZFOLDERTYPE") != present.end();
    const std::string trashed =
        folders ? std::string("(select f.ZFOLDERTYPE = 1 from ") + kNotes + " f where f.Z_PK = n.ZFOLDER)" : "0";
    return "select " + column("ZTITLE1") + "," + column("ZISPASSWORDPROTECTED") + "," + created + "," +
           column("ZMODIFICATIONDATE1") + "," + trashed + ",d.ZDATA," + partly + " from " + from + " n " +
           (from == kNotes ? "join " : "left join ") + data + " d on d.ZNOTE = n.Z_PK" + entity + " order by n.Z_PK";
}

// The notes deleted from the file that it still holds, with their data,
// deleted or not; a note whose data is gone is partly recovered.
std::string RecoveredQuery(DeviceDatabase &db)
{
    carve::LoadRecoveredRows(db, kNotes);
    carve::LoadRecoveredRows(db, "ZICNOTEDATA");
    return Query(db, carve::RecoveredTableName(kNotes),
                 "(select ZNOTE,ZDATA from ZICNOTEDATA union all select ZNOTE,ZDATA from " +
                     carve::RecoveredTableName("ZICNOTEDATA") + ")",
                 "n.recovered_partly or d.ZDATA is null");
}

// Bodies whose note the file no longer holds at all, partly recovered.
std::string OrphanQuery()
{
    const std::string notes = carve::RecoveredTableName(kNotes);
    return "select NULL,0,NULL,NULL,0,d.ZDATA,1 from " + carve::RecoveredTableName("ZICNOTEDATA") +
           " d where d.ZDATA is not null and coalesce(d.ZNOTE,-1) not in (select Z_PK from " + kNotes +
           ") and coalesce(d.ZNOTE,-1) not in (select Z_PK from " + notes + " where Z_PK is not null)";
}

} // namespace

void AppendNoteStoreNotes(const Catalogue &catalogue, plist_t result, bool recentlyDeleted, bool recover)
{
    DeviceDatabase db(catalogue, kDomain, kRelativePath);
    if (!db.IsOpen())
        return;
    const std::vector<const char *> names = {"title", "locked", "created", "modified", "trashed", "data",
                                             carve::kRecoveredPartly};
    const DeviceDatabase::NamedRowHandler put = [result, recentlyDeleted](const DeviceDatabase::Row &row) {
        const bool trashed = row.Integer("trashed") == 1;
        if (trashed && !recentlyDeleted)
            return;
        const bool recovered = carve::RecoveryOf(row) != carve::Recovery::Live;
        // A locked note's data is ciphertext: its title stays readable, its body does not.
        const std::string body = row.Integer("locked") == 1 ? "(locked)" : NoteBodyText(row.Bytes("data"));
        // Data that no note names and that holds no text is no note.
        if (recovered && row.IsNull("title") && row.IsNull("modified") && body.empty())
            return;
        plist_t dict = plist_new_dict();
        plist_array_append_item(result, dict);
        // A date a recovered row lost stays empty.
        for (const auto &[key, column] : {std::pair("create_date", "created"), std::pair("modify_date", "modified")})
            DictSetString(dict, key,
                          recovered && row.IsNull(column) ? std::string()
                                                          : FormatMacTime(static_cast<std::int64_t>(row.Real(column))));
        // A recovered body without its note is titled as the phone titles a note, by its first line.
        DictSetString(dict, "title", recovered && row.IsNull("title") ? FirstLine(body) : row.Text("title"));
        DictSetString(dict, "body", body);
        // The phone keeps no date of the move to Recently Deleted.
        if (trashed)
            DictSetString(dict, "deleted", "recently");
        carve::SetRecovery(dict, carve::RecoveryOf(row));
    };
    if (db.Query(Query(db, kNotes, "ZICNOTEDATA", "NULL"), names, put) && recover) {
        if (db.Query(RecoveredQuery(db), names, put))
            db.Query(OrphanQuery(), names, put);
    }
}

} // namespace br

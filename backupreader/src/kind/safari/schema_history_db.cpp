#include "kind/safari/schema_history_db.h"

#include <string_view>

#include "carve/recovered_table.h"
#include "carve/recovery_marks.h"
#include "catalogue/catalogue.h"
#include "kind/device_database.h"
#include "util/utils.h"

namespace br {
namespace {

const char kDomain[] = "HomeDomain";
const char kDefaultPath[] = "Library/Safari/History.db";
const std::string_view kProfiles = "Library/Safari/Profiles/";
const std::string_view kProfileFile = "/History.db";
// SQLite takes the bare columns of a max() group from the row that holds the
// maximum: the title is that of the latest visit.
const char kQuery[] = "select i.url,i.visit_count,max(v.visit_time),v.title,NULL from history_items i "
                      "join history_visits v on v.history_item = i.id group by i.id "
                      "order by max(v.visit_time) desc,i.id";
// Items deleted from the file, with the latest of their visits that it still
// holds, deleted or not; an item whose visits are all gone has no date.
const char kRecoveredQuery[] =
    "select i.url,i.visit_count,max(v.visit_time),v.title,i.recovered_partly from recovered_history_items i "
    "left join (select history_item,visit_time,title from history_visits union all "
    "select history_item,visit_time,title from recovered_history_visits) v on v.history_item = i.id "
    "group by i.rowid order by max(v.visit_time) desc,i.rowid";

// Library/Safari/Profiles/<one folder>/History.db
bool IsProfileHistory(std::string_view path)
{
    if (path.size() <= kProfiles.size() + kProfileFile.size() || path.substr(0, kProfiles.size()) != kProfiles ||
        path.substr(path.size() - kProfileFile.size()) != kProfileFile)
        return false;
    const std::string_view folder = path.substr(kProfiles.size(), path.size() - kProfiles.size() - kProfileFile.size());
    return folder.find('/') == std::string_view::npos;
}

// recover: then the items deleted from the file that it still holds.
void ReadHistoryDb(const Catalogue &catalogue, std::size_t index, bool recover, plist_t result)
{
    DeviceDatabase db(catalogue, index);
    const std::vector<const char *> names = {"url", "visit_count", "time", "title", carve::kRecoveredPartly};
    const DeviceDatabase::NamedRowHandler put = [result](const DeviceDatabase::Row &row) {
        plist_t dict = plist_new_dict();
        plist_array_append_item(result, dict);
        DictSetString(dict, "url", row.Text("url"));
        DictSetString(dict, "type", "history");
        DictSetString(dict, "title", row.Text("title"));
        DictSetString(dict, "lastVisitedDate",
                      row.IsNull("time") ? std::string() : FormatMacTime(static_cast<std::int64_t>(row.Real("time"))));
        const std::int64_t visits = row.Integer("visit_count");
        plist_dict_set_item(dict, "visitCount", plist_new_uint(visits > 0 ? static_cast<std::uint64_t>(visits) : 0));
        carve::SetRecovery(dict, carve::RecoveryOf(row));
    };
    if (!db.Query(kQuery, names, put) || !recover)
        return;
    carve::LoadRecoveredRows(db, "history_items");
    carve::LoadRecoveredRows(db, "history_visits");
    db.Query(kRecoveredQuery, names, put);
}

} // namespace

void AppendHistoryDbEntries(const Catalogue &catalogue, bool recover, plist_t result)
{
    const std::size_t main = catalogue.Find(kDomain, kDefaultPath);
    if (main != Catalogue::npos)
        ReadHistoryDb(catalogue, main, recover, result);
    for (std::size_t i = 0, count = catalogue.Count(); i < count; ++i) {
        const CatalogueFile file = catalogue.File(i);
        if (catalogue.InDomain(file, kDomain) && IsProfileHistory(file.path))
            ReadHistoryDb(catalogue, i, recover, result);
    }
}

} // namespace br

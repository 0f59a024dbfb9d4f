#include "kind/safari/schema_history_db.h"

#include <string_view>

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
const char kQuery[] = "select i.url,i.visit_count,max(v.visit_time),v.title from history_items i "
                      "join history_visits v on v.history_item = i.id group by i.id "
                      "order by max(v.visit_time) desc,i.id";

// Library/Safari/Profiles/<one folder>/History.db
bool IsProfileHistory(std::string_view path)
{
    if (path.size() <= kProfiles.size() + kProfileFile.size() || path.substr(0, kProfiles.size()) != kProfiles ||
        path.substr(path.size() - kProfileFile.size()) != kProfileFile)
        return false;
    const std::string_view folder = path.substr(kProfiles.size(), path.size() - kProfiles.size() - kProfileFile.size());
    return folder.find('/') == std::string_view::npos;
}

void ReadHistoryDb(const Catalogue &catalogue, std::size_t index, plist_t result)
{
    DeviceDatabase db(catalogue, index);
    db.Query(kQuery, {"url", "visit_count", "time", "title"}, [result](const DeviceDatabase::Row &row) {
        plist_t dict = plist_new_dict();
        plist_array_append_item(result, dict);
        DictSetString(dict, "url", row.Text("url"));
        DictSetString(dict, "type", "history");
        DictSetString(dict, "title", row.Text("title"));
        DictSetString(dict, "lastVisitedDate", FormatMacTime(static_cast<std::int64_t>(row.Real("time"))));
        const std::int64_t visits = row.Integer("visit_count");
        plist_dict_set_item(dict, "visitCount", plist_new_uint(visits > 0 ? static_cast<std::uint64_t>(visits) : 0));
    });
}

} // namespace

void AppendHistoryDbEntries(const Catalogue &catalogue, plist_t result)
{
    const std::size_t main = catalogue.Find(kDomain, kDefaultPath);
    if (main != Catalogue::npos)
        ReadHistoryDb(catalogue, main, result);
    for (std::size_t i = 0, count = catalogue.Count(); i < count; ++i) {
        const CatalogueFile file = catalogue.File(i);
        if (catalogue.InDomain(file, kDomain) && IsProfileHistory(file.path))
            ReadHistoryDb(catalogue, i, result);
    }
}

} // namespace br

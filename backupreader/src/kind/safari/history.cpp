/*
** The two files are read in catalogue order; the walk stops at the first other
** record once two of them were read.
*/
#include "kind/safari/history.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "kind/device_database.h"
#include "kind/safari/schema_history_db.h"
#include "catalogue/catalogue.h"
#include "plist/plist_file.h"
#include "util/utils.h"

namespace br {
namespace {

const char kDomain[] = "HomeDomain";
const char kHistoryPath[] = "Library/Safari/History.plist";
const char kBookmarksPath[] = "Library/Safari/Bookmarks.db";
const char kBookmarkQuery[] = "select title,url from bookmarks";

struct FreeText {
    void operator()(char *text) const { std::free(text); }
};
using Text = std::unique_ptr<char, FreeText>;

// lastVisitedDate is stored as a text such as "412345678.9".
std::string VisitDate(plist_t value)
{
    std::int64_t seconds = 0;
    if (plist_get_node_type(value) == PLIST_STRING) {
        char *raw = nullptr;
        plist_get_string_val(value, &raw);
        Text text(raw);
        seconds = ReadInteger(text.get());
    }
    return FormatMacTime(static_cast<std::int32_t>(seconds));
}

void AddHistoryEntry(plist_t element, plist_t result)
{
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(element, &iter);
    std::unique_ptr<void, void (*)(void *)> ownIter(iter, std::free);
    plist_t dict = nullptr;
    for (;;) {
        char *rawKey = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(element, iter, &rawKey, &value);
        Text key(rawKey);
        if (value == nullptr)
            break;
        if (dict == nullptr) {
            dict = plist_new_dict();
            plist_array_append_item(result, dict);
            plist_dict_set_item(dict, "url", plist_copy(value));
            DictSetString(dict, "type", "history");
        } else if (std::strcmp(key.get(), "title") == 0) {
            plist_dict_set_item(dict, "title", plist_copy(value));
        } else if (std::strcmp(key.get(), "lastVisitedDate") == 0) {
            DictSetString(dict, "lastVisitedDate", VisitDate(value));
        } else if (std::strcmp(key.get(), "visitCount") == 0) {
            plist_dict_set_item(dict, "visitCount", plist_copy(value));
        }
    }
}

void ReadHistory(const std::string &path, plist_t result)
{
    std::unique_ptr<void, void (*)(plist_t)> root(ReadPlistFile(path, kMostHistoryPlistBytes), plist_free);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT)
        return;
    plist_t dates = plist_dict_get_item(root.get(), "WebHistoryDates");
    if (dates == nullptr || plist_get_node_type(dates) != PLIST_ARRAY)
        return;
    for (std::uint32_t i = 0; i < plist_array_get_size(dates); ++i) {
        plist_t element = plist_array_get_item(dates, i);
        if (plist_get_node_type(element) == PLIST_DICT)
            AddHistoryEntry(element, result);
    }
}

void ReadBookmarks(const Catalogue &catalogue, std::size_t index, plist_t result)
{
    DeviceDatabase db(catalogue, index);
    db.Run(kBookmarkQuery, [result](char **columns) {
        const char *url = columns[1];
        if (url == nullptr || *url == '\0' || std::strcmp(url, "NULL") == 0)
            return;
        plist_t dict = plist_new_dict();
        DictSetString(dict, "url", url);
        DictSetString(dict, "type", "bookmark");
        DictSetString(dict, "title", columns[0]);
        DictSetString(dict, "lastVisitedDate", FormatNow());
        plist_dict_set_item(dict, "visitCount", plist_new_uint(1));
        plist_array_append_item(result, dict);
    });
}

} // namespace

plist_t History::Scan(const Catalogue *manifest, std::int32_t)
{
    plist_t result = plist_new_array();
    const Catalogue *catalogue = VelCheck(manifest);
    int filesRead = 0;
    for (std::size_t i = 0, count = catalogue->Count(); i < count; ++i) {
        const CatalogueFile file = catalogue->File(i);
        if (catalogue->Matches(file, kDomain, kHistoryPath)) {
            ReadHistory(catalogue->StoredPath(i), result);
            ++filesRead;
        } else if (catalogue->Matches(file, kDomain, kBookmarksPath)) {
            ReadBookmarks(*catalogue, i, result);
            ++filesRead;
        } else if (filesRead > 1) {
            break;
        }
    }
    // iOS 8 on keeps history in History.db.
    AppendHistoryDbEntries(*catalogue, result);
    return result;
}

} // namespace br

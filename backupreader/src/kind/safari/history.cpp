/*
** The two files are read in catalogue order; the walk stops at the first other
** record once two of them were read.
*/
#include "kind/safari/history.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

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

// A copy of a value for the result: text made valid UTF-8, numbers and
// truth values as they are, anything else (a container, whose keys could
// hold a NUL) left out.
plist_t ResultValue(plist_t value)
{
    switch (plist_get_node_type(value)) {
    case PLIST_STRING: {
        const std::optional<std::string> text = PlistText(value);
        return text ? NewTextNode(text->c_str()) : nullptr;
    }
    case PLIST_UINT:
    case PLIST_REAL:
    case PLIST_BOOLEAN:
        return plist_copy(value);
    default:
        return nullptr;
    }
}

// lastVisitedDate is stored as a text such as "412345678.9".
std::string VisitDate(plist_t value)
{
    const std::optional<std::string> text = PlistText(value);
    return FormatMacTime(static_cast<std::int32_t>(text ? ReadInteger(text->c_str()) : 0));
}

// The URL is an entry's first value (its key is ""), the others are known
// by key in the order the file has them.  Keys are matched by lookup, never
// read: libplist aborts on reading a key that holds a NUL.
void AddHistoryEntry(plist_t element, plist_t result)
{
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(element, &iter);
    std::unique_ptr<void, void (*)(void *)> ownIter(iter, std::free);
    plist_t value = nullptr;
    plist_dict_next_item(element, iter, nullptr, &value);
    plist_t url = value != nullptr ? ResultValue(value) : nullptr;
    if (url == nullptr)
        return;
    plist_t dict = plist_new_dict();
    plist_array_append_item(result, dict);
    plist_dict_set_item(dict, "url", url);
    DictSetString(dict, "type", "history");
    for (;;) {
        plist_dict_next_item(element, iter, nullptr, &value);
        if (value == nullptr)
            break;
        if (value == plist_dict_get_item(element, "lastVisitedDate")) {
            DictSetString(dict, "lastVisitedDate", VisitDate(value));
            continue;
        }
        for (const char *key : {"title", "visitCount"})
            if (value == plist_dict_get_item(element, key))
                if (plist_t copy = ResultValue(value))
                    plist_dict_set_item(dict, key, copy);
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
        DictSetString(dict, "lastVisitedDate", "");
        plist_dict_set_item(dict, "visitCount", plist_new_uint(1));
        plist_array_append_item(result, dict);
    });
}

// A bookmark's visit is the latest of its URL's in the history, wherever in
// the array either stands.  Dates are texts of one zone and compare as such.
void DateBookmarks(plist_t result)
{
    std::map<std::string, std::string> latest;
    std::vector<plist_t> bookmarks;
    for (std::uint32_t i = 0, count = plist_array_get_size(result); i < count; ++i) {
        plist_t entry = plist_array_get_item(result, i);
        const std::string url = DictText(entry, "url");
        if (DictText(entry, "type") == "bookmark") {
            bookmarks.push_back(entry);
            continue;
        }
        std::string &date = latest[url];
        date = std::max(date, DictText(entry, "lastVisitedDate"));
    }
    for (plist_t bookmark : bookmarks) {
        const auto found = latest.find(DictText(bookmark, "url"));
        if (found != latest.end())
            DictSetString(bookmark, "lastVisitedDate", found->second);
    }
}

} // namespace

void ReadHistoryPlist(const std::string &path, plist_t result)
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

plist_t History::Scan(const Catalogue *manifest, std::int32_t)
{
    plist_t result = plist_new_array();
    const Catalogue *catalogue = VelCheck(manifest);
    int filesRead = 0;
    for (std::size_t i = 0, count = catalogue->Count(); i < count; ++i) {
        const CatalogueFile file = catalogue->File(i);
        if (catalogue->Matches(file, kDomain, kHistoryPath)) {
            ReadHistoryPlist(catalogue->StoredPath(i), result);
            ++filesRead;
        } else if (catalogue->Matches(file, kDomain, kBookmarksPath)) {
            ReadBookmarks(*catalogue, i, result);
            ++filesRead;
        } else if (filesRead > 1) {
            break;
        }
    }
    // iOS 8 on keeps history in History.db.
    AppendHistoryDbEntries(*catalogue, recoveredRows, result);
    DateBookmarks(result);
    return result;
}

} // namespace br

/*
** Reads Media/PhotoData/Photos.sqlite once and serves both codes from it.
*/
#include "kind/photo/photo.h"

#include "catalogue/catalogue.h"
#include "kind/photo/schema_asset.h"
#include "util/local_clock.h"
#include "util/utils.h"

namespace br {

// The list owns its assets, which ReadAssets made with VEL_NEW.
Photo::~Photo()
{
    for (GenericAsset *&asset : assets)
        VEL_DELETE(asset);
}

plist_t Photo::Scan(const Catalogue *from, std::int32_t flag)
{
    // A flag of its own, not an empty list, records the read, so a library without usable pictures
    // is not read again. Later calls ignore from.
    if (!read) {
        anyAsset = ReadAssets(*VelCheck(from), assets);
        read = true;
    }
    // Null means the library had no rows; rows of which none qualifies give an empty array.
    if (!anyAsset)
        return nullptr;
    plist_t result = plist_new_array();
    LocalClock clock;
    for (const GenericAsset *asset : assets) {
        // Trashed assets stay in the cached list and are filtered here, so each scan follows the
        // current recentlyDeleted.
        if (VelCheck(asset)->type != flag || asset->path.empty() || (asset->trashed && !recentlyDeleted))
            continue;
        plist_t dict = plist_new_dict();
        DictSetString(dict, "file_name", asset->fileName);
        DictSetString(dict, "path", asset->path);
        plist_dict_set_item(dict, "size", plist_new_uint(asset->size));
        plist_dict_set_item(dict, "type", plist_new_uint(static_cast<std::uint64_t>(asset->type)));
        DictSetString(dict, "query_path", asset->queryPath);
        if (asset->trashed) {
            DictSetString(dict, "deleted", "recently");
            if (asset->trashedDate)
                DictSetString(dict, "deleted_date", clock.MacTime(static_cast<std::int64_t>(*asset->trashedDate)));
        }
        plist_array_append_item(result, dict);
    }
    return result;
}

} // namespace br

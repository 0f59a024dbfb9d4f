/*
** Reads Media/PhotoData/Photos.sqlite and finds each picture's stored file: a
** catalogue record under Media/DCIM/ or Media/PhotoStreamsData/ belongs to the
** first asset, in row order, whose device path it contains.  The ZASSET table
** of iOS 14 on has a reader of its own.
*/
#include "kind/photo/photo.h"

#include "kind/device_database.h"
#include "kind/photo/schema_asset.h"
#include "kind/substring_index.h"
#include "catalogue/catalogue.h"
#include "util/utils.h"

namespace br {
namespace {

const char kDomain[] = "CameraRollDomain";
const char kRelativePath[] = "Media/PhotoData/Photos.sqlite";
const char kQuery[] = "select ZDIRECTORY || '/' || ZFILENAME,ZFILENAME from ZGENERICASSET where "
                      "ZFILENAME is not null and ZDIRECTORY is not null";

const std::string kMediaPrefix = "Media/";
const std::string kStreamPrefix = kMediaPrefix + "PhotoStreamsData" + "/";
const std::string kCameraPrefix = kMediaPrefix + "DCIM" + "/";

bool StartsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

Photo::~Photo()
{
    for (GenericAsset *&asset : assets)
        VEL_DELETE(asset);
}

void Photo::AddAsset(char **columns)
{
    GenericAsset *asset = VEL_NEW(new GenericAsset);
    asset->queryPath = MakeString(columns[0]);
    asset->fileName = MakeString(columns[1]);
    asset->type = asset->queryPath.find("DCIM") != std::string::npos ? 1 : 0;
    assets.push_back(asset);
}

void Photo::FindFiles()
{
    std::vector<std::string> queryPaths;
    for (const GenericAsset *asset : assets)
        queryPaths.push_back(VelCheck(asset)->queryPath);
    SubstringIndex index(queryPaths);
    for (std::size_t i = 0, count = manifest->Count(); i < count; ++i) {
        const std::string path(manifest->File(i).path);
        if (!StartsWith(path, kMediaPrefix) ||
            !(StartsWith(path, kStreamPrefix) || StartsWith(path, kCameraPrefix)))
            continue;
        int first = index.FirstMatch(path);
        if (first < 0)
            continue;
        GenericAsset *asset = assets[first];
        asset->path = manifest->PlannedPath(i);
        asset->size = manifest->FileSize(i);
    }
}

plist_t Photo::Scan(const Catalogue *from, std::int32_t flag)
{
    if (assets.empty()) {
        manifest = VelCheck(from);
        {
            DeviceDatabase db(*manifest, kDomain, kRelativePath);
            db.Run(kQuery, [this](char **columns) { AddAsset(columns); });
        }
        FindFiles();
        // iOS 14 on: the same library as ZASSET, its files found directly.
        ReadAssets(*manifest, assets);
    }
    if (assets.empty())
        return nullptr;
    plist_t result = plist_new_array();
    for (const GenericAsset *asset : assets) {
        if (VelCheck(asset)->type != flag || asset->path.empty())
            continue;
        plist_t dict = plist_new_dict();
        DictSetString(dict, "file_name", asset->fileName);
        DictSetString(dict, "path", asset->path);
        plist_dict_set_item(dict, "size", plist_new_uint(asset->size));
        plist_dict_set_item(dict, "type", plist_new_uint(static_cast<std::uint64_t>(asset->type)));
        DictSetString(dict, "query_path", asset->queryPath);
        plist_array_append_item(result, dict);
    }
    return result;
}

} // namespace br

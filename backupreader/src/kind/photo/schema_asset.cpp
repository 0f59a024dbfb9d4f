/*
 * Builds the list of photo assets by joining the library's rows with the files the backup holds.
 * The catalogue's files under the media folder are indexed once by path, then each row costs one
 * hash lookup instead of a search. Rows without a stored file are dropped, yet still count for the
 * return value, which Photo::Scan uses to choose between null and an empty array.
 */
#include "kind/photo/schema_asset.h"

#include <string_view>
#include <unordered_map>

#include "catalogue/catalogue.h"
#include "kind/device_database.h"
#include "kind/photo/photo.h"

namespace br {
namespace {

const char kDomain[] = "CameraRollDomain";
const char kRelativePath[] = "Media/PhotoData/Photos.sqlite";
const std::string_view kMedia = "Media/";

} // namespace

bool ReadAssets(const Catalogue &catalogue, std::vector<GenericAsset *> &assets)
{
    DeviceDatabase db(catalogue, kDomain, kRelativePath);
    const char *table = !db.Columns("ZASSET").empty() ? "ZASSET" : "ZGENERICASSET";
    if (db.Columns(table).empty())
        return false;
    bool any = false;
    const std::unordered_map<std::string_view, std::size_t> files = catalogue.FilesUnder(kDomain, kMedia);
    std::string path;
    db.Select(table, {"ZDIRECTORY", "ZFILENAME", "ZTRASHEDSTATE", "ZTRASHEDDATE"}, "order by Z_PK",
              [&](const DeviceDatabase::Row &row) {
                  // Set before any row is skipped, so that a library whose pictures are all
                  // missing from the backup still returns true.
                  any = true;
                  const std::int64_t trashed = row.Integer("ZTRASHEDSTATE");
                  // Recently Deleted (1) is still on the phone; an asset gone further (2) is not.
                  if (trashed > 1 || row.IsNull("ZDIRECTORY") || row.IsNull("ZFILENAME"))
                      return;
                  const std::string directory = row.Text("ZDIRECTORY");
                  const std::string name = row.Text("ZFILENAME");
                  // The key carries the "Media/" prefix, queryPath does not: DCIM/100APPLE and
                  // IMG_0001.JPG look up Media/DCIM/100APPLE/IMG_0001.JPG.
                  path.assign(kMedia).append(directory).append("/").append(name);
                  auto found = files.find(path);
                  if (found == files.end())
                      return; // not in the backup
                  GenericAsset *asset = VEL_NEW(new GenericAsset);
                  asset->fileName = name;
                  asset->queryPath = directory + "/" + name;
                  asset->path = catalogue.PlannedPath(found->second);
                  // The recorded size spares a file-system lookup per picture,
                  // which costs more than all the rest of the work.
                  const CatalogueFile file = catalogue.File(found->second);
                  asset->size = file.sizeKnown ? file.size : catalogue.FileSize(found->second);
                  asset->type = directory.compare(0, 4, "DCIM") == 0 ? 1 : 0;
                  asset->trashed = trashed == 1;
                  // Kept whatever the trashed state; Photo::Scan writes the date only for trashed
                  // assets.
                  if (!row.IsNull("ZTRASHEDDATE"))
                      asset->trashedDate = row.Real("ZTRASHEDDATE");
                  // From here the caller's list owns the asset.
                  assets.push_back(asset);
              });
    return any;
}

} // namespace br

/*
** The photo library: Media/PhotoData/Photos.sqlite, table ZGENERICASSET, or
** ZASSET as iOS 14 renamed it, with the same columns.  Each asset's file is
** looked up directly at CameraRollDomain Media/<ZDIRECTORY>/<ZFILENAME>,
** whatever the folder (DCIM, photo streams, PhotoData/CPLAssets, ...).
*/
#ifndef SCHEMA_ASSET_H
#define SCHEMA_ASSET_H

#include <vector>

namespace br {

class Catalogue;
class GenericAsset;

// Appends, in Z_PK order and made with VEL_NEW, the assets whose file the
// backup holds, those in Recently Deleted (ZTRASHEDSTATE 1) marked trashed;
// camera-roll assets (ZDIRECTORY under DCIM) get type 1.  False when the
// library has no asset row at all.
bool ReadAssets(const Catalogue &catalogue, std::vector<GenericAsset *> &assets);

} // namespace br

#endif

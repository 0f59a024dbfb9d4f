/*
** The photo library of iOS 14 and later: Media/PhotoData/Photos.sqlite, table
** ZASSET (ZGENERICASSET renamed).  Each asset's file is looked up directly at
** CameraRollDomain Media/<ZDIRECTORY>/<ZFILENAME>.
*/
#ifndef SCHEMA_ASSET_H
#define SCHEMA_ASSET_H

#include <vector>

namespace br {

class Catalogue;
class GenericAsset;

// Appends, in Z_PK order and made with VEL_NEW, the assets not in Recently
// Deleted whose file the backup holds; camera-roll assets (ZDIRECTORY under
// DCIM) get type 1.  Nothing when the library has no ZASSET table.
void ReadAssets(const Catalogue &catalogue, std::vector<GenericAsset *> &assets);

} // namespace br

#endif

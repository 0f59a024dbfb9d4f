/*
** The photo scanner behind KIND_CAMERA_ROLL (flag 1: pictures under DCIM)
** and KIND_PHOTOS (flag 0: all others, such as photo streams and iCloud
** pictures).  Only pictures whose file was found in the backup are
** returned; those in Recently Deleted are marked so, with the date.
*/
#ifndef PHOTO_H
#define PHOTO_H

#include <optional>
#include <string>
#include <vector>

#include "base/kind.h"

namespace br {

class GenericAsset : public VelBase {
public:
    std::string fileName;
    std::string queryPath;   // folder "/" file name, as the device names it
    std::string path;        // the stored file in the backup, or ""
    std::uint64_t size = 0;  // of the stored file
    std::int32_t type = 0;   // 1 when queryPath starts with "DCIM"
    bool trashed = false;    // in Recently Deleted
    std::optional<double> trashedDate; // when it went there, Cocoa seconds
};

class Photo : public Kind {
public:
    ~Photo() override;

    // The assets of type flag that have a stored file, in row order; null
    // when the database gave no asset at all.  The library is read once.
    plist_t Scan(const Catalogue *manifest, std::int32_t flag) override;

private:
    std::vector<GenericAsset *> assets;
    bool read = false;
    bool anyAsset = false;
};

} // namespace br

#endif

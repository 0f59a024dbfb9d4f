/*
** The small picture a camera stores in a JPEG's EXIF block, read by libexif
** from the start of the file alone.
*/
#ifndef EXIF_THUMBNAIL_H
#define EXIF_THUMBNAIL_H

#include <string>

// The JPEG bytes of the thumbnail in the EXIF block of the file at path, or
// "" when it has none.
std::string ExifThumbnailBytes(const std::string &path);

#endif

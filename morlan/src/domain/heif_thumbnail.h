/*
** Thumbnails of HEIC pictures, the format of most pictures a current iPhone
** takes, through libheif.  A HEIC file normally carries a small thumbnail of
** its own; decoding that instead of the 12-megapixel picture is what makes
** the grid fast.
*/
#ifndef HEIF_THUMBNAIL_H
#define HEIF_THUMBNAIL_H

#include <cstdio>
#include <string>
#include <wx/image.h>

// True when the file starts with an ISO-BMFF "ftyp" box of a HEIF brand; the
// file is rewound.
bool IsHeif(FILE *file);

// The whole picture at path (UTF-8), or an invalid image.
wxImage DecodeHeif(const std::string &path);

// The picture at path (UTF-8) at DomainIB::ThumbnailSize of its full size:
// from its own thumbnail when it has one and fullDecode is false, else from
// the whole picture.  An invalid image when libheif cannot read it.
wxImage DecodeHeifThumbnail(const std::string &path, bool fullDecode = false);

#endif

/*
** Decoding a picture straight to thumbnail size.  JPEG files give the
** thumbnail their camera stored in them where it is large enough, else are
** decoded at a reduced scale by libjpeg's DCT scaling, which reads a
** fraction of the pixels of a full decode; HEIC files from their own thumbnail (libheif);
** videos from their first frame (libavcodec); WebP stickers through
** libwebp; other formats go through the toolkit's loader.
*/
#ifndef JPEG_THUMBNAIL_H
#define JPEG_THUMBNAIL_H

#include <string>
#include <wx/image.h>
#include <wx/string.h>

// The picture at path scaled to DomainIB::ThumbnailSize of its own size, or
// an invalid image when it cannot be read.
wxImage DecodeThumbnail(const wxString &path);

// The size of the JPEG picture in bytes, from its header alone; false when
// bytes are no JPEG.
bool JpegSize(const std::string &bytes, int &width, int &height);

// The plain way, kept for comparison in the benchmark: full decode, then scale.
wxImage DecodeThumbnailFully(const wxString &path);

#endif

/*
** A video's thumbnail: its first frame, decoded by libavformat and libavcodec
** and scaled by libswscale to the size of the pictures' thumbnails.
*/
#ifndef VIDEO_THUMBNAIL_H
#define VIDEO_THUMBNAIL_H

#include <cstdio>
#include <string>
#include <wx/image.h>

// True when file starts as a QuickTime or MPEG-4 file does (a "ftyp",
// "moov", "mdat", "wide" or "free" box).
bool IsIsoMedia(FILE *file);

// The first frame of the video at path at thumbnail size, or an invalid
// image when there is no video stream to decode.
wxImage DecodeVideoThumbnail(const std::string &path);

#endif

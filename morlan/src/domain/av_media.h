/*
** Videos and sounds read by libavformat: a video's thumbnail (its first
** frame, decoded by libavcodec and scaled by libswscale to the size of the
** pictures' thumbnails) and how long a recording lasts.
*/
#ifndef AV_MEDIA_H
#define AV_MEDIA_H

#include <cstdio>
#include <string>
#include <wx/image.h>

// True when file starts as a QuickTime or MPEG-4 file does (a "ftyp",
// "moov", "mdat", "wide" or "free" box).
bool IsIsoMedia(FILE *file);

// The first frame of the video at path at thumbnail size, or an invalid
// image when there is no video stream to decode.
wxImage DecodeVideoThumbnail(const std::string &path);

// How many seconds the video or sound at path lasts; 0 when it cannot be read.
double MediaSeconds(const std::string &path);

#endif

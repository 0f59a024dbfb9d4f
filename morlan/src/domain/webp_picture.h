/*
** WebP pictures, the format of WhatsApp's stickers, through libwebp: the
** toolkit's loader does not read them.  Transparency is kept.
*/
#ifndef WEBP_PICTURE_H
#define WEBP_PICTURE_H

#include <cstdio>
#include <string>
#include <wx/image.h>

// True when the file starts as a WebP file does ("RIFF", a size, "WEBP"); the file is rewound.
bool IsWebP(FILE *file);

// The picture at path (UTF-8), or an invalid image.
wxImage DecodeWebP(const std::string &path);

#endif

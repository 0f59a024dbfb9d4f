/*
** Pictures, sounds and films made by our own code for fixtures: JPEG and
** HEIC photographs of a simple landscape, WebP stickers, short WAV recordings,
** AMR voicemails and a short QuickTime film.
*/
#ifndef MEDIA_WRITER_H
#define MEDIA_WRITER_H

#include <string>

namespace test {

// A width x height JPEG of a landscape; seed varies sky, sun and hills.
std::string LandscapeJpeg(int width, int height, int seed, int quality = 85);

// The landscape as a camera writes it: a JPEG whose EXIF block (libexif)
// carries a thumbnailWidth x thumbnailHeight JPEG of the same picture.
std::string CameraJpeg(int width, int height, int seed, int thumbnailWidth = 160, int thumbnailHeight = 120);

// The same landscape as HEIC (HEVC, through libheif), with a thumbnail of
// 320 pixels on its long side stored beside it when withThumbnail is set.
std::string LandscapeHeic(int width, int height, int seed, bool withThumbnail = true);

// A size x size lossless WebP sticker (through libwebp): a coloured disc of
// seed on a transparent ground.
std::string StickerWebp(int size, int seed);

// A mono 8 kHz 16-bit WAV of seconds length: a few rising and falling tones.
std::string ToneWav(double seconds, int seed);

// A voice note as WhatsApp records it: Ogg Opus (libopus through
// libavcodec), mono, seconds long, ToneWav's tones; the same bytes on every run.
std::string ToneOpus(double seconds, int seed);

// A voicemail as the phone stores it: AMR-NB ("#!AMR\n", 12.2 kbit/s
// frames), seconds long, each 20 ms frame's bits drawn from seed.  Frames
// are written by hand, as libavcodec has no AMR encoder; its decoder reads
// them.
std::string VoicemailAmr(int seconds, int seed);

// A QuickTime film of frames frames of width x height (MPEG-4 video,
// through libavcodec), the landscape of seed drifting sideways; the same
// bytes on every run.
std::string LandscapeMov(int width, int height, int frames, int seed);

} // namespace test

#endif

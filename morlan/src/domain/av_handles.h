/*
** libavformat and libavcodec objects owned on our side of the C boundary,
** and a file opened with its streams found, for the readers of films and
** recordings.
*/
#ifndef AV_HANDLES_H
#define AV_HANDLES_H

#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

struct FormatCloser {
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
struct DecoderFreer {
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};

using MediaFile = std::unique_ptr<AVFormatContext, FormatCloser>;
using Decoder = std::unique_ptr<AVCodecContext, DecoderFreer>;

// The file at path opened by libavformat with its streams found, or null.
MediaFile OpenMedia(const std::string &path);

// A decoder opened for the best stream of type in file, and that stream's
// index; null when there is none or it cannot be decoded.
Decoder OpenDecoder(AVFormatContext &file, AVMediaType type, int &stream);

#endif

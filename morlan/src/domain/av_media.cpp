#include "domain/av_media.h"

#include <cstring>
#include <memory>
#include <mutex>

extern "C" {
#include <libswscale/swscale.h>
}

#include "domain/av_handles.h"
#include "domain/domain_ib.h"

namespace {

struct ScaleFreer {
    void operator()(SwsContext *context) const { sws_freeContext(context); }
};

// A file whose first frame has not come after this many packets shows the film symbol.
const int kMostPackets = 600;

wxImage ToThumbnail(const AVFrame &frame)
{
    const wxSize size = DomainIB::ThumbnailSize(frame.width, frame.height);
    std::unique_ptr<SwsContext, ScaleFreer> scale(
        sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), size.x, size.y,
                       AV_PIX_FMT_RGB24, SWS_AREA, nullptr, nullptr, nullptr));
    if (!scale || size.x <= 0 || size.y <= 0)
        return wxImage();
    // The pixels are left uncleared because the scaling below fills them.
    wxImage image(size.x, size.y, false);
    std::uint8_t *planes[1] = {image.GetData()};
    // wxImage keeps three bytes per pixel without padding between rows, so a row of 100 pixels is
    // 300 bytes.
    const int strides[1] = {size.x * 3};
    sws_scale(scale.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
    return image;
}

} // namespace

bool IsIsoMedia(FILE *file)
{
    unsigned char box[8] = {};
    const bool read = std::fread(box, 1, sizeof box, file) == sizeof box;
    // The caller gets the file back at its start, also after a short read.
    std::rewind(file);
    if (!read)
        return false;
    // A box begins with a four-byte size followed by its four-letter type, hence the offset of 4.
    for (const char *type : {"ftyp", "moov", "mdat", "wide", "free"})
        if (std::memcmp(box + 4, type, 4) == 0)
            return true;
    return false;
}

MediaFile OpenMedia(const std::string &path)
{
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); }); // a damaged file is no message
    AVFormatContext *opened = nullptr;
    if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) != 0)
        return nullptr;
    MediaFile format(opened);
    if (avformat_find_stream_info(opened, nullptr) < 0)
        return nullptr;
    return format;
}

Decoder OpenDecoder(AVFormatContext &file, AVMediaType type, int &stream)
{
    const AVCodec *codec = nullptr;
    stream = av_find_best_stream(&file, type, -1, -1, &codec, 0);
    if (stream < 0 || codec == nullptr)
        return nullptr;
    Decoder decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), file.streams[stream]->codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return nullptr;
    return decoder;
}

double MediaSeconds(const std::string &path)
{
    const auto format = OpenMedia(path);
    // The duration counts microseconds, so 2500000 gives 2.5; an unknown duration is negative and
    // gives 0.
    return format && format->duration > 0 ? static_cast<double>(format->duration) / AV_TIME_BASE : 0;
}

wxImage DecodeVideoThumbnail(const std::string &path)
{
    const auto format = OpenMedia(path);
    if (!format)
        return wxImage();
    AVFormatContext *opened = format.get();
    int stream = -1;
    const Decoder decoder = OpenDecoder(*opened, AVMEDIA_TYPE_VIDEO, stream);
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    if (!decoder || !packet || !frame)
        return wxImage();
    auto decoded = [&]() { return avcodec_receive_frame(decoder.get(), frame.get()) == 0 && frame->width > 0; };
    for (int read = 0; read < kMostPackets && av_read_frame(opened, packet.get()) >= 0; ++read) {
        const bool ours = packet->stream_index == stream;
        const bool sent = ours && avcodec_send_packet(decoder.get(), packet.get()) >= 0;
        av_packet_unref(packet.get());
        if (sent && decoded())
            return ToThumbnail(*frame);
    }
    // A decoder that holds frames back gives them up at the end.
    avcodec_send_packet(decoder.get(), nullptr);
    return decoded() ? ToThumbnail(*frame) : wxImage();
}

#include "support/media_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <jpeglib.h>
#include <libexif/exif-data.h>
#include <libheif/heif.h>
#include <memory>
#include <stdexcept>
#include <vector>
#include <webp/encode.h>

#include "support/backup_builder.h"

namespace test {
namespace {

// Channels run from 0 to 255 and stay fractional until LandscapeRow cuts them to bytes.
struct Rgb {
    double r, g, b;
};

// Goes from a at t = 0 to b at t = 1: 40 and 250 at 0.2 give 82. Nothing is clamped, so callers
// keep t within that range.
Rgb Mix(Rgb a, Rgb b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Coordinates run from 0 to 1 with y downwards. The layers are tested from the nearest to the
// farthest, and the first one that covers the point decides: green hill, distant ridge, sun, sky.
Rgb Pixel(double x, double y, double aspect, int seed)
{
    const double phase = seed * 0.7;
    const Rgb skyTop = Mix({40, 90, 170}, {250, 130, 80}, (seed % 5) / 5.0);
    const Rgb skyLow = {235, 225, 200};
    // The sun's place depends on the seed: 3 gives 111 % 100 = 11, so 0.266. It stays between 0.2
    // and 0.8, and its glow ends above the highest hill.
    double sunX = 0.2 + 0.6 * ((seed * 37) % 100) / 100.0, sunY = 0.25;
    double hill = 0.62 + 0.08 * std::sin(x * 6.0 + phase) + 0.04 * std::sin(x * 17.0 + 2 * phase);
    double far = 0.55 + 0.05 * std::sin(x * 3.0 - phase);
    // The small term in the divisor keeps it from being zero; the quotient shades the hill from
    // its crest down to the lower edge.
    if (y > hill)
        return Mix({70, 130, 60}, {30, 70, 35}, (y - hill) / (1.0 - hill + 1e-9));
    if (y > far)
        return Mix({110, 130, 150}, {90, 120, 110}, (y - far) / (hill - far + 1e-9));
    // Multiplying by the aspect ratio measures both directions in picture heights, which keeps the
    // sun round in a wide picture.
    double d = std::hypot((x - sunX) * aspect, y - sunY);
    if (d < 0.07)
        return {255, 240, 190};
    Rgb sky = Mix(skyTop, skyLow, y / far);
    // The glow fades into the sky between 0.07 and 0.12 from the centre; at 0.095 the two mix half
    // and half.
    return d < 0.12 ? Mix({255, 230, 170}, sky, (d - 0.07) / 0.05) : sky;
}

// Fills row (width RGB pixels) with row y of the landscape.
void LandscapeRow(int width, int height, int y, int seed, unsigned char *row)
{
    for (int x = 0; x < width; ++x) {
        Rgb c = Pixel(static_cast<double>(x) / width, static_cast<double>(y) / height,
                      static_cast<double>(width) / height, seed);
        row[3 * x] = static_cast<unsigned char>(c.r);
        row[3 * x + 1] = static_cast<unsigned char>(c.g);
        row[3 * x + 2] = static_cast<unsigned char>(c.b);
    }
}

// libheif's write callback. The last argument is the pointer given to heif_context_write, here the
// string that collects the file.
heif_error AppendBytes(heif_context *, const void *data, size_t size, void *out)
{
    static_cast<std::string *>(out)->append(static_cast<const char *>(data), size);
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// Writes the lowest byte first whatever the host's byte order: 8000 in two bytes is 40 1F.
void PutLe(std::string &out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

namespace {

// The landscape as a JPEG, with app1 (an EXIF block) after its header where given.
std::string EncodeLandscape(int width, int height, int seed, int quality, const std::string &app1)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    if (!app1.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET *>(app1.data()),
                          static_cast<unsigned>(app1.size()));
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    while (info.next_scanline < info.image_height) {
        LandscapeRow(width, height, static_cast<int>(info.next_scanline), seed, row.data());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<char *>(buffer), size);
    std::free(buffer);
    return bytes;
}

} // namespace

std::string LandscapeJpeg(int width, int height, int seed, int quality)
{
    return EncodeLandscape(width, height, seed, quality, std::string());
}

std::string CameraJpeg(int width, int height, int seed, int thumbnailWidth, int thumbnailHeight)
{
    // libexif writes the block: its first directory names the picture, its
    // second the thumbnail, which it stores after them.
    const std::string thumbnail = EncodeLandscape(thumbnailWidth, thumbnailHeight, seed, 80, std::string());
    ExifData *exif = exif_data_new();
    exif->data = static_cast<unsigned char *>(std::malloc(thumbnail.size()));
    std::memcpy(exif->data, thumbnail.data(), thumbnail.size());
    exif->size = static_cast<unsigned>(thumbnail.size());
    ExifEntry *resolution = exif_entry_new();
    exif_content_add_entry(exif->ifd[EXIF_IFD_0], resolution);
    exif_entry_initialize(resolution, EXIF_TAG_X_RESOLUTION);
    exif_entry_unref(resolution);
    unsigned char *block = nullptr;
    unsigned int length = 0;
    exif_data_save_data(exif, &block, &length);
    const std::string app1(reinterpret_cast<char *>(block), length);
    std::free(block);
    exif_data_unref(exif);
    return EncodeLandscape(width, height, seed, 90, app1);
}

std::string StickerWebp(int size, int seed)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    const double centre = (size - 1) / 2.0, radius = size * 0.45;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint8_t *pixel = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
            if (std::hypot(x - centre, y - centre) > radius)
                continue; // transparent
            pixel[0] = static_cast<std::uint8_t>(60 + seed * 40 % 180);
            pixel[1] = static_cast<std::uint8_t>(200 - (x + seed * 7) % 80);
            pixel[2] = static_cast<std::uint8_t>(90 + (y * 3 + seed) % 120);
            pixel[3] = 255;
        }
    std::uint8_t *out = nullptr;
    const std::size_t length = WebPEncodeLosslessRGBA(rgba.data(), size, size, size * 4, &out);
    std::string bytes(reinterpret_cast<const char *>(out), length);
    WebPFree(out);
    return bytes;
}

std::string LandscapeHeic(int width, int height, int seed, bool withThumbnail)
{
    std::unique_ptr<heif_context, void (*)(heif_context *)> context(heif_context_alloc(), heif_context_free);
    heif_encoder *rawEncoder = nullptr;
    heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &rawEncoder);
    std::unique_ptr<heif_encoder, void (*)(heif_encoder *)> encoder(rawEncoder, heif_encoder_release);
    heif_image *rawImage = nullptr;
    heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &rawImage);
    std::unique_ptr<heif_image, void (*)(const heif_image *)> image(rawImage, heif_image_release);
    // The plane is added only when encoder and image exist. A libheif without an HEVC encoder
    // leaves rawEncoder null and ends here.
    if (!encoder || !image || heif_image_add_plane(rawImage, heif_channel_interleaved, width, height, 8).code)
        throw std::runtime_error("libheif cannot encode HEVC here");
    heif_encoder_set_lossy_quality(rawEncoder, 60);
    int stride = 0;
    uint8_t *pixels = heif_image_get_plane(rawImage, heif_channel_interleaved, &stride);
    for (int y = 0; y < height; ++y)
        LandscapeRow(width, height, y, seed, pixels + static_cast<std::size_t>(y) * stride);
    heif_image_handle *handle = nullptr;
    heif_context_encode_image(context.get(), rawImage, rawEncoder, nullptr, &handle);
    if (withThumbnail) {
        heif_image_handle *thumbnail = nullptr;
        // 320 bounds the longer side: 800 x 600 becomes 320 x 240. The main image's handle ties
        // the thumbnail to it.
        heif_context_encode_thumbnail(context.get(), rawImage, handle, rawEncoder, nullptr, 320, &thumbnail);
        heif_image_handle_release(thumbnail);
    }
    heif_image_handle_release(handle);
    std::string bytes;
    heif_writer writer{1, AppendBytes};
    heif_context_write(context.get(), &writer, &bytes);
    return bytes;
}

std::string ToneWav(double seconds, int seed)
{
    const std::uint32_t rate = 8000;
    const std::uint32_t samples = static_cast<std::uint32_t>(seconds * rate);
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8 leading bytes: 36 of header follow, then the samples. For
    // 3.5 seconds that is 28000 samples, 56000 data bytes and a value of 56036.
    PutLe(out, 36 + samples * 2, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);        // PCM
    PutLe(out, 1, 2);        // mono
    PutLe(out, rate, 4);
    PutLe(out, rate * 2, 4); // bytes per second
    PutLe(out, 2, 2);        // block align
    PutLe(out, 16, 2);
    out += "data";
    PutLe(out, samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        double t = static_cast<double>(i) / rate;
        double pitch = 220.0 * (1.0 + 0.25 * std::sin(t * (1.5 + seed)));
        // Swells between 0 and 1, so samples stay within 9000 either way and never overflow 16
        // bits.
        double envelope = 0.5 + 0.5 * std::sin(t * 3.1);
        auto value = static_cast<std::int16_t>(9000.0 * envelope * std::sin(2 * M_PI * pitch * t));
        // Negative samples go through the unsigned type as two's complement: -2 is written FE FF.
        PutLe(out, static_cast<std::uint16_t>(value), 2);
    }
    return out;
}

std::string VoicemailAmr(int seconds, int seed)
{
    // A frame header of mode 7 (12.2 kbit/s) with its quality bit, and 31 bytes of speech bits.
    const unsigned char kMode7 = (7 << 3) | 0x04;
    std::string out = "#!AMR\n";
    std::uint32_t state = 2463534242u + static_cast<std::uint32_t>(seed);
    for (int frame = 0; frame < seconds * 50; ++frame) {
        out += static_cast<char>(kMode7);
        for (int i = 0; i < 31; ++i) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            out += static_cast<char>(state & 0xFF);
        }
    }
    return out;
}

} // namespace test

namespace test {
namespace {

struct OutputCloser {
    void operator()(AVFormatContext *context) const
    {
        // avformat_free_context does not close the file. pb is still null when setup failed before
        // avio_open.
        if (context->pb != nullptr)
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
struct EncoderFreer {
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
struct FilmFrameFreer {
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
struct FilmPacketFreer {
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};

// Hands every packet the encoder has ready to the muxer.
void Drain(AVCodecContext *encoder, AVFormatContext *output, AVStream *stream, AVPacket *packet)
{
    // Stops when the encoder wants another frame, and after a flush when it has no more packets.
    // The muxer takes over each packet's data and leaves packet empty for the next round.
    while (avcodec_receive_packet(encoder, packet) == 0) {
        av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
        packet->stream_index = stream->index;
        av_interleaved_write_frame(output, packet);
    }
}

// A file being encoded: its muxer, its one stream and the stream's encoder.
struct Encoding {
    std::unique_ptr<AVFormatContext, OutputCloser> output;
    std::unique_ptr<AVCodecContext, EncoderFreer> encoder;
    AVStream *stream = nullptr;
    std::unique_ptr<AVPacket, FilmPacketFreer> packet{av_packet_alloc()};

    // A format file at path of one stream that codec encodes, set up by
    // configure; bit-exact, so that the same input gives the same bytes.
    Encoding(const char *format, const std::string &path, AVCodecID codec,
             const std::function<void(AVCodecContext &encoder)> &configure)
    {
        AVFormatContext *made = nullptr;
        if (avformat_alloc_output_context2(&made, nullptr, format, path.c_str()) < 0)
            throw std::runtime_error(std::string("no muxer of ") + format);
        output.reset(made);
        output->flags |= AVFMT_FLAG_BITEXACT;
        const AVCodec *found = avcodec_find_encoder(codec);
        encoder.reset(avcodec_alloc_context3(found));
        stream = avformat_new_stream(made, nullptr);
        if (found == nullptr || !encoder || stream == nullptr)
            throw std::runtime_error(std::string("no encoder for ") + format);
        encoder->flags |= AV_CODEC_FLAG_BITEXACT;
        configure(*encoder);
        if (avcodec_open2(encoder.get(), found, nullptr) < 0 ||
            avcodec_parameters_from_context(stream->codecpar, encoder.get()) < 0 ||
            avio_open(&made->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(made, nullptr) < 0)
            throw std::runtime_error(std::string("cannot begin the ") + format + " file");
        stream->time_base = encoder->time_base;
    }

    void Send(AVFrame *frame)
    {
        avcodec_send_frame(encoder.get(), frame);
        Drain(encoder.get(), output.get(), stream, packet.get());
    }

    // Flushes the encoder and ends the file: its bytes.
    std::string End(const std::string &path)
    {
        Send(nullptr);
        av_write_trailer(output.get());
        output.reset();
        return ReadFileBytes(path);
    }
};

} // namespace

std::string LandscapeMov(int width, int height, int frames, int seed)
{
    TempDir dir;
    const std::string path = dir.Path() + "film.mov";
    Encoding film("mov", path, AV_CODEC_ID_MPEG4, [width, height](AVCodecContext &encoder) {
        encoder.width = width;
        encoder.height = height;
        encoder.time_base = AVRational{1, 10};
        encoder.pix_fmt = AV_PIX_FMT_YUV420P;
        encoder.gop_size = 10;
        encoder.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    });
    std::unique_ptr<AVFrame, FilmFrameFreer> frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    av_frame_get_buffer(frame.get(), 0);
    for (int n = 0; n < frames; ++n) {
        av_frame_make_writable(frame.get());
        // Sky above green hills, lit from a side that moves with the frames.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool sky = y < height / 2 + ((x + n * 3 + seed * 7) % 40) / 4;
                frame->data[0][y * frame->linesize[0] + x] = static_cast<std::uint8_t>(sky ? 170 + y / 4 : 90);
            }
        for (int y = 0; y < height / 2; ++y)
            for (int x = 0; x < width / 2; ++x) {
                const bool sky = 2 * y < height / 2;
                frame->data[1][y * frame->linesize[1] + x] = static_cast<std::uint8_t>(sky ? 160 : 100);
                frame->data[2][y * frame->linesize[2] + x] = static_cast<std::uint8_t>(sky ? 110 : 100);
            }
        frame->pts = n;
        film.Send(frame.get());
    }
    return film.End(path);
}

std::string ToneOpus(double seconds, int seed)
{
    TempDir dir;
    const std::string path = dir.Path() + "voice.opus";
    const int rate = 48000;
    Encoding voice("ogg", path, AV_CODEC_ID_OPUS, [](AVCodecContext &encoder) {
        encoder.sample_rate = rate;
        encoder.sample_fmt = AV_SAMPLE_FMT_S16;
        encoder.bit_rate = 24000;
        encoder.time_base = AVRational{1, rate};
        av_channel_layout_default(&encoder.ch_layout, 1);
    });
    AVCodecContext &encoder = *voice.encoder;
    std::unique_ptr<AVFrame, FilmFrameFreer> frame(av_frame_alloc());
    frame->format = AV_SAMPLE_FMT_S16;
    frame->nb_samples = encoder.frame_size;
    frame->sample_rate = rate;
    av_channel_layout_copy(&frame->ch_layout, &encoder.ch_layout);
    av_frame_get_buffer(frame.get(), 0);
    const long total = static_cast<long>(seconds * rate);
    for (long at = 0; at < total; at += encoder.frame_size) {
        av_frame_make_writable(frame.get());
        auto *samples = reinterpret_cast<std::int16_t *>(frame->data[0]);
        // The same rising and falling tones as ToneWav's.
        for (int i = 0; i < encoder.frame_size; ++i) {
            const double t = static_cast<double>(at + i) / rate;
            const double pitch = 220.0 * (1.0 + 0.25 * std::sin(t * (1.5 + seed)));
            const double envelope = 0.5 + 0.5 * std::sin(t * 3.1);
            samples[i] = at + i < total ? static_cast<std::int16_t>(9000.0 * envelope * std::sin(2 * M_PI * pitch * t)) : 0;
        }
        frame->pts = at;
        voice.Send(frame.get());
    }
    return voice.End(path);
}

} // namespace test

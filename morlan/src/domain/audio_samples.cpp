#include "domain/audio_samples.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include "domain/av_handles.h"

namespace {

struct ResamplerFreer {
    void operator()(SwrContext *context) const { swr_free(&context); }
};
using Resampler = std::unique_ptr<SwrContext, ResamplerFreer>;

// An hour of voicemail at 16 kHz is 115 MB of samples: no recording of a phone is longer.
const std::size_t kMostSamples = 16000u * 3600u;

Resampler MonoOf(AVCodecContext &decoder)
{
    SwrContext *made = nullptr;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    if (swr_alloc_set_opts2(&made, &mono, AV_SAMPLE_FMT_S16, decoder.sample_rate, &decoder.ch_layout,
                            decoder.sample_fmt, decoder.sample_rate, 0, nullptr) < 0)
        return nullptr;
    Resampler resampler(made);
    return swr_init(made) < 0 ? nullptr : std::move(resampler);
}

// Appends the frames decoder has ready; false once the recording is too long.
bool Drain(AVCodecContext &decoder, AVFrame &frame, Resampler &resampler, AudioSamples &audio)
{
    while (avcodec_receive_frame(&decoder, &frame) == 0) {
        if (!resampler && !(resampler = MonoOf(decoder)))
            return false;
        const std::size_t at = audio.samples.size();
        if (at + static_cast<std::size_t>(frame.nb_samples) > kMostSamples)
            return false;
        audio.samples.resize(at + static_cast<std::size_t>(frame.nb_samples) + 32);
        std::uint8_t *out = reinterpret_cast<std::uint8_t *>(audio.samples.data() + at);
        const int made = swr_convert(resampler.get(), &out, frame.nb_samples + 32,
                                     const_cast<const std::uint8_t **>(frame.extended_data), frame.nb_samples);
        audio.samples.resize(at + static_cast<std::size_t>(made > 0 ? made : 0));
    }
    return true;
}

} // namespace

AudioSamples DecodeAudio(const std::string &path)
{
    AudioSamples audio;
    const MediaFile file = OpenMedia(path);
    int stream = -1;
    const Decoder decoder = file ? OpenDecoder(*file, AVMEDIA_TYPE_AUDIO, stream) : nullptr;
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    if (!decoder || !packet || !frame || decoder->sample_rate <= 0)
        return audio;
    Resampler resampler;
    bool fits = true;
    while (fits && av_read_frame(file.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(decoder.get(), packet.get()) >= 0)
            fits = Drain(*decoder, *frame, resampler, audio);
        av_packet_unref(packet.get());
    }
    avcodec_send_packet(decoder.get(), nullptr);
    if (!fits || !Drain(*decoder, *frame, resampler, audio))
        return AudioSamples();
    audio.rate = audio.samples.empty() ? 0 : decoder->sample_rate;
    return audio;
}

namespace {

void PutLe(std::string &out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

std::string WavBytes(const AudioSamples &audio)
{
    const std::uint32_t rate = static_cast<std::uint32_t>(audio.rate);
    const std::uint32_t data = static_cast<std::uint32_t>(audio.samples.size() * 2);
    std::string out = "RIFF";
    PutLe(out, 36 + data, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2); // PCM
    PutLe(out, 1, 2); // mono
    PutLe(out, rate, 4);
    PutLe(out, rate * 2, 4); // bytes per second
    PutLe(out, 2, 2);        // bytes per sample
    PutLe(out, 16, 2);
    out += "data";
    PutLe(out, data, 4);
    out.reserve(out.size() + data);
    for (std::int16_t sample : audio.samples)
        PutLe(out, static_cast<std::uint16_t>(sample), 2);
    return out;
}

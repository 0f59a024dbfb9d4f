#include "domain/audio_player.h"

#include <alsa/asoundlib.h>
#include <algorithm>

namespace {

// Writes in pieces of 50 ms: Stop waits for one at most.
const int kPieceMs = 50;
// What the output holds ahead of the speaker.
const unsigned kLatencyUs = 200000;

} // namespace

std::string AudioPlayer::Play(AudioSamples audio)
{
    Stop();
    if (audio.samples.empty() || audio.rate <= 0)
        return "the recording cannot be decoded";
    snd_pcm_t *output = nullptr;
    if (int rc = snd_pcm_open(&output, "default", SND_PCM_STREAM_PLAYBACK, 0); rc < 0)
        return std::string("no sound output: ") + snd_strerror(rc);
    if (int rc = snd_pcm_set_params(output, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                                    static_cast<unsigned>(audio.rate), 1, kLatencyUs);
        rc < 0) {
        snd_pcm_close(output);
        return std::string("the sound output refuses the recording: ") + snd_strerror(rc);
    }
    audio_ = std::move(audio);
    heard_ = 0;
    stop_ = false;
    playing_ = true;
    thread_ = std::thread(&AudioPlayer::Run, this, output);
    return std::string();
}

void AudioPlayer::Stop()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    playing_ = false;
}

void AudioPlayer::Run(void *handle)
{
    snd_pcm_t *output = static_cast<snd_pcm_t *>(handle);
    const std::size_t piece = static_cast<std::size_t>(audio_.rate) * kPieceMs / 1000;
    std::size_t written = 0;
    while (!stop_ && written < audio_.samples.size()) {
        const std::size_t count = std::min(piece, audio_.samples.size() - written);
        snd_pcm_sframes_t wrote = snd_pcm_writei(output, audio_.samples.data() + written, count);
        if (wrote < 0)
            wrote = snd_pcm_recover(output, static_cast<int>(wrote), 1) < 0 ? -1 : 0;
        if (wrote < 0)
            break;
        written += static_cast<std::size_t>(wrote);
        snd_pcm_sframes_t delay = 0;
        if (snd_pcm_delay(output, &delay) < 0 || delay < 0)
            delay = 0;
        heard_ = static_cast<long>(written) - std::min<long>(static_cast<long>(written), delay);
        moved_();
    }
    if (stop_)
        snd_pcm_drop(output);
    else
        snd_pcm_drain(output);
    heard_ = static_cast<long>(written);
    snd_pcm_close(output);
    playing_ = false;
    moved_();
}

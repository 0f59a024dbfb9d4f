/*
** Plays one recording at a time through the desktop's sound output: ALSA's
** default device, which a desktop routes to PulseAudio or PipeWire (and a
** test, through its own ALSA configuration, to a file).  Samples are
** written from a thread of the player's own, which says each time it got
** further (every 50 ms, and at the end); Stop ends the sound at once.
*/
#ifndef AUDIO_PLAYER_H
#define AUDIO_PLAYER_H

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "domain/audio_samples.h"

class AudioPlayer {
public:
    // moved is called on the player's thread whenever the position moved or the sound ended.
    explicit AudioPlayer(std::function<void()> moved) : moved_(std::move(moved)) {}
    ~AudioPlayer() { Stop(); }
    AudioPlayer(const AudioPlayer &) = delete;
    AudioPlayer &operator=(const AudioPlayer &) = delete;

    // Stops what played and plays audio from its start; "" when it plays,
    // else why it cannot (no sound output, nothing to play).
    std::string Play(AudioSamples audio);

    void Stop();

    // Whether the sound still plays (it stops by itself at its end).
    bool Playing() const { return playing_; }

    // The seconds the recording lasts.
    double Length() const { return audio_.Seconds(); }

    // The seconds heard so far.
    double Position() const { return audio_.rate > 0 ? static_cast<double>(heard_) / audio_.rate : 0; }

private:
    void Run(void *output);

    std::function<void()> moved_;
    AudioSamples audio_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> playing_{false};
    std::atomic<long> heard_{0}; // samples
};

#endif

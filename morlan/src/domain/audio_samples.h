/*
** A recording decoded whole for playing and converting: its first audio
** stream (an AMR voicemail, a voice note, a memo) read by libavformat,
** decoded by libavcodec and made mono 16-bit by libswresample at the
** stream's own rate.
*/
#ifndef AUDIO_SAMPLES_H
#define AUDIO_SAMPLES_H

#include <cstdint>
#include <string>
#include <vector>

struct AudioSamples {
    std::vector<std::int16_t> samples;
    int rate = 0; // per second; 0 when nothing could be decoded

    double Seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0; }
};

// The recording at path; no samples when it cannot be read or decoded.
AudioSamples DecodeAudio(const std::string &path);

// The bytes of a WAV file (PCM, mono, 16-bit) that holds audio.
std::string WavBytes(const AudioSamples &audio);

#endif

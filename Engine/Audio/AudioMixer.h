// Mixes playing voices into an interleaved float buffer: volume, pitch by linear
// resampling, channel mapping, and a clip to -1..1. Owned by one thread (the device's).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Engine/Audio/AudioBackend.h"

namespace Engine {

class AudioMixer {
public:
    // Output format: sampleRate in Hz (> 0), channels 1..8, interleaved.
    AudioMixer(int sampleRate, int channels);

    int sampleRate() const { return _sampleRate; }
    int channels() const { return _channels; }

    // Replaces the voices. A voice whose id (and clip) is already playing keeps its own
    // position, so the output runs on smoothly between frames; a new id starts at its
    // position. A voice that has finished stays silent until its id disappears.
    void SetVoices(std::vector<AudioVoice> voices);

    // Overwrites `out` (a whole number of frames) with the mix of the voices and advances
    // them. A clip's channels map to the output's: mono goes to every channel, several
    // channels into one are averaged, extra output channels repeat the clip's last one.
    void Render(std::span<float> out);

    // Voices still sounding (not finished).
    int activeVoiceCount() const;
    // Seconds into its clip of the voice with this id, or -1 if it is not mixed.
    double PositionOf(uint64_t id) const;

private:
    struct Playing {
        AudioVoice voice;
        double frame = 0.0;   // position in clip frames
        bool finished = false;
    };
    void Mix(Playing& playing, std::span<float> out) const;

    int _sampleRate;
    int _channels;
    std::vector<Playing> _playing;
};

} // namespace Engine

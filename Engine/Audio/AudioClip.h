// An audio clip: interleaved float samples at a sample rate, shared by the sources that play it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class AudioClip {
public:
    // Samples are interleaved by channel (left, right, left, ...), nominally in -1..1.
    // Throws std::invalid_argument for a rate outside 1..384000, channels outside 1..8, a
    // sample count that is not a whole number of frames, or a sample that is not finite.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    static std::shared_ptr<const AudioClip> Create(std::string name, int sampleRate, int channels,
                                                   std::vector<float> samples) {
        return std::make_shared<const AudioClip>(std::move(name), sampleRate, channels, std::move(samples));
    }

    const std::string& name() const { return _name; }
    int sampleRate() const { return _sampleRate; }
    int channels() const { return _channels; }
    int64_t frames() const { return static_cast<int64_t>(_samples.size()) / _channels; }
    // Seconds: frames / sampleRate.
    double length() const { return static_cast<double>(frames()) / _sampleRate; }
    std::span<const float> samples() const { return _samples; }
    float Sample(int64_t frame, int channel) const { return _samples[static_cast<std::size_t>(frame * _channels + channel)]; }

private:
    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<float> _samples;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

} // namespace Engine

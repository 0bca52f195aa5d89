// Audio clip validation.
#include "Engine/Audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

// Takes over the samples and format, then throws on the first failed check, so no clip exists
// whose channel count or rate would make frames() or length() divide by zero.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _channels(channels), _samples(std::move(samples)) {
    auto fail = [this](const std::string& what) { throw std::invalid_argument("AudioClip '" + _name + "': " + what); };
    if (sampleRate < 1 || sampleRate > 384000) fail("the sample rate must be within 1..384000 Hz");
    if (channels < 1 || channels > 8) fail("the channel count must be within 1..8");
    // Relies on the channel check above, as 0 would divide by zero; 5 samples in 2 channels are
    // refused.
    if (_samples.size() % static_cast<std::size_t>(channels) != 0) fail("the samples are not a whole number of frames");
    if (!std::all_of(_samples.begin(), _samples.end(), [](float s) { return std::isfinite(s); }))
        fail("a sample is not a finite number");
}

} // namespace Engine

// Voice mixing with linear resampling.
#include "Engine/Audio/AudioMixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Engine {

// Mixes a set of voices into interleaved float output at the mixer's own rate and channel count.
// SetVoices replaces the set but carries over the progress of voices it already had; Render clears
// the buffer, lets Mix add each unfinished voice and advance it, then clamps the sum. A voice's
// progress is a fractional frame index in its clip, which is what lets clip and output rates
// differ.
AudioMixer::AudioMixer(int sampleRate, int channels) : _sampleRate(sampleRate), _channels(channels) {
    assert(sampleRate > 0 && channels >= 1 && channels <= 8 && "AudioMixer: output format out of range");
}

void AudioMixer::SetVoices(std::vector<AudioVoice> voices) {
    std::vector<Playing> next;
    next.reserve(voices.size());
    for (AudioVoice& voice : voices) {
        // An empty clip has no frame 0 to read and would make the wrap-around below divide by
        // zero.
        if (!voice.clip || voice.clip->frames() == 0) continue;
        auto known = std::find_if(_playing.begin(), _playing.end(), [&](const Playing& p) {
            return p.voice.id == voice.id && p.voice.clip == voice.clip;
        });
        Playing playing;
        if (known != _playing.end()) {
            playing.frame = known->frame;
            // Keeps a one-shot that has ended silent while it is still being submitted.
            playing.finished = known->finished;
        } else {
            const double frames = static_cast<double>(voice.clip->frames());
            playing.frame = std::max(0.0, voice.position * voice.clip->sampleRate());
            if (playing.frame >= frames) {
                playing.finished = !voice.loop;
                // At 48000 Hz, a looping 1 s clip at position 2.5 s starts at 120000 mod 48000 =
                // frame 24000; without looping it is parked at the end.
                playing.frame = voice.loop ? std::fmod(playing.frame, frames) : frames;
            }
        }
        playing.voice = std::move(voice);
        next.push_back(std::move(playing));
    }
    _playing.swap(next); // the old set (and clips only it held) goes with `next`
}

void AudioMixer::Render(std::span<float> out) {
    assert(out.size() % static_cast<std::size_t>(_channels) == 0 && "AudioMixer: a partial frame");
    std::fill(out.begin(), out.end(), 0.0f);
    for (Playing& playing : _playing)
        if (!playing.finished) Mix(playing, out);
    // Clamped only after all voices are summed, so 0.8 + 0.7 - 0.6 yields 0.9, not 0.4.
    for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
}

void AudioMixer::Mix(Playing& playing, std::span<float> out) const {
    const AudioVoice& voice = playing.voice;
    const AudioClip& clip = *voice.clip;
    const int64_t frames = clip.frames();
    const int clipChannels = clip.channels();
    // Clip frames per output frame: a 24000 Hz clip at pitch 1 into 48000 Hz output gives 0.5.
    const double step = static_cast<double>(voice.pitch) * clip.sampleRate() / _sampleRate;
    const std::size_t outFrames = out.size() / static_cast<std::size_t>(_channels);
    if (!(step > 0.0)) return; // pitch 0 holds the voice, silent
    const float gain = voice.volume;

    if (gain <= 0.0f) { // muted: only the position moves on
        playing.frame += step * static_cast<double>(outFrames);
        if (playing.frame >= static_cast<double>(frames)) {
            if (voice.loop) playing.frame = std::fmod(playing.frame, static_cast<double>(frames));
            else playing.finished = true;
        }
        return;
    }

    for (std::size_t f = 0; f < outFrames; ++f) {
        const int64_t i0 = static_cast<int64_t>(playing.frame);
        const float t = static_cast<float>(playing.frame - static_cast<double>(i0));
        int64_t i1 = i0 + 1;
        // The last frame blends towards frame 0 in a loop, and otherwise with itself, so no read
        // passes the end.
        if (i1 >= frames) i1 = voice.loop ? 0 : i0;
        float* frame = &out[f * static_cast<std::size_t>(_channels)];
        if (clipChannels > 1 && _channels == 1) {
            float sum = 0.0f;
            for (int c = 0; c < clipChannels; ++c) {
                const float a = clip.Sample(i0, c);
                sum += a + (clip.Sample(i1, c) - a) * t;
            }
            frame[0] += gain * sum / static_cast<float>(clipChannels);
        } else {
            for (int c = 0; c < _channels; ++c) {
                // Surplus outputs repeat the clip's last channel: stereo into four channels reads
                // 0, 1, 1, 1.
                const int source = std::min(c, clipChannels - 1);
                const float a = clip.Sample(i0, source);
                frame[c] += gain * (a + (clip.Sample(i1, source) - a) * t);
            }
        }
        playing.frame += step;
        if (playing.frame >= static_cast<double>(frames)) {
            if (!voice.loop) {
                playing.finished = true;
                return;
            }
            // A remainder, not one subtraction, because a step can exceed a short clip's length.
            playing.frame = std::fmod(playing.frame, static_cast<double>(frames));
        }
    }
}

int AudioMixer::activeVoiceCount() const {
    return static_cast<int>(std::count_if(_playing.begin(), _playing.end(), [](const Playing& p) { return !p.finished; }));
}

// Finished voices still report a position until SetVoices drops them; -1 means the id is not in
// the set.
double AudioMixer::PositionOf(uint64_t id) const {
    for (const Playing& p : _playing)
        if (p.voice.id == id) return p.frame / p.voice.clip->sampleRate();
    return -1.0;
}

} // namespace Engine

// Tone, noise and melody synthesis.
#include "Engine/Audio/AudioSynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

#include "Engine/Random/RandomGenerator.h"

namespace Engine {

namespace {

// Builds mono sample buffers by checking a definition, rounding its duration to whole frames, and
// computing each sample as volume × envelope level × waveform or filtered noise. Melody turns each
// note into a Tone call and adds the result into its own slot. Buffers can then be mixed, joined
// or normalised, and they may exceed -1..1 until MakeClip clamps them. Bad input throws from the
// checks before the samples concerned are made.
constexpr double kTwoPi = 6.283185307179586;

[[noreturn]] void Fail(const std::string& what) { throw std::invalid_argument("AudioSynth: " + what); }

void CheckLevel(const char* field, float value) {
    if (!(std::isfinite(value) && value >= 0.0f && value <= 1.0f)) Fail(std::string(field) + " must be within 0..1");
}

void CheckSeconds(const char* field, float value) {
    if (!(std::isfinite(value) && value >= 0.0f)) Fail(std::string(field) + " must be 0 or more seconds");
}

// With zeroAllowed, 0 serves as "off": Sweep then holds its start frequency, and Noise skips the
// filter.
void CheckHertz(const char* field, float value, bool zeroAllowed) {
    if (!(std::isfinite(value) && (value > 0.0f || (zeroAllowed && value == 0.0f))))
        Fail(std::string(field) + (zeroAllowed ? " must be 0 or more Hz" : " must be above 0 Hz"));
}

void CheckEnvelope(const Envelope& e) {
    CheckSeconds("envelope attack", e.attack);
    CheckSeconds("envelope decay", e.decay);
    CheckSeconds("envelope release", e.release);
    CheckLevel("envelope sustain", e.sustain);
}

// The envelope's level at `t` of a part `duration` seconds long.
class EnvelopeShape {
public:
    // Stages too long for the part shrink in proportion. Attack 0.1, decay 0.1 and release 0.2 in
    // a 0.2 s part give k = 0.5, so they become 0.05, 0.05 and 0.1, with the release starting at
    // 0.1.
    EnvelopeShape(const Envelope& e, double duration) : _e(e) {
        const double total = static_cast<double>(e.attack) + e.decay + e.release;
        const double k = total > duration && total > 0.0 ? duration / total : 1.0;
        _attack = e.attack * k;
        _decay = e.decay * k;
        _release = e.release * k;
        _releaseStart = duration - _release;
        // Must come after the attack and decay are set, because Gate reads them. Starting the
        // release from the level reached there avoids a jump in loudness.
        _releaseLevel = Gate(_releaseStart);
    }
    double Level(double t) const {
        if (t < _releaseStart) return Gate(t);
        // From a release level of 0.5, halfway through the release gives 0.25. Without a release,
        // Gate serves until the part's end and the level is 0 from there on.
        return _release > 0.0 ? _releaseLevel * std::max(0.0, 1.0 - (t - _releaseStart) / _release) : 0.0;
    }

private:
    // Attack, decay and sustain, as while the key is held.
    double Gate(double t) const {
        // With a zero attack or decay its test fails for t from 0 up, so neither division can be
        // by zero.
        if (t < _attack) return t / _attack;
        if (t < _attack + _decay) return 1.0 - (1.0 - _e.sustain) * (t - _attack) / _decay;
        return _e.sustain;
    }
    Envelope _e;
    double _attack = 0, _decay = 0, _release = 0, _releaseStart = 0, _releaseLevel = 0;
};

// The phase is in cycles, not radians, and must be within 0..1: the shapes other than the sine do
// not wrap it themselves.
double Wave(Waveform waveform, double phase) {
    switch (waveform) {
    case Waveform::Sine: return std::sin(kTwoPi * phase);
    case Waveform::Square: return phase < 0.5 ? 1.0 : -1.0;
    // Runs from -1 at phase 0 through 0 at 0.25 to 1 at 0.5, then back down.
    case Waveform::Triangle: return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case Waveform::Saw: return 2.0 * phase - 1.0;
    }
    return 0.0;
}

// Exponential glide from `from` to `to` (Hz) at fraction u of the part.
double Sweep(double from, double to, double u) { return to > 0.0 ? from * std::pow(to / from, u) : from; }

} // namespace

AudioSynth::AudioSynth(int sampleRate) : _sampleRate(sampleRate) {
    if (sampleRate < 8000 || sampleRate > 192000) Fail("the sample rate must be within 8000..192000 Hz");
}

int AudioSynth::Frames(float seconds) const { return static_cast<int>(std::lround(static_cast<double>(seconds) * _sampleRate)); }

SynthSamples AudioSynth::Tone(const ToneDef& tone) const {
    CheckHertz("tone frequency", tone.frequency, false);
    CheckHertz("tone end frequency", tone.endFrequency, true);
    CheckSeconds("tone duration", tone.duration);
    CheckLevel("tone volume", tone.volume);
    CheckEnvelope(tone.envelope);
    SynthSamples out(static_cast<std::size_t>(Frames(tone.duration)));
    // Taken from the rounded sample count, so envelope and sweep end with the buffer. It is 0 for
    // an empty buffer, but then the loop that divides by it does not run.
    const double duration = static_cast<double>(out.size()) / _sampleRate;
    const EnvelopeShape envelope(tone.envelope, duration);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / _sampleRate;
        out[i] = static_cast<float>(tone.volume * envelope.Level(t) * Wave(tone.waveform, phase));
        // Adding up the phase keeps the wave unbroken while the frequency changes. A sweep from
        // 440 to 880 Hz passes about 622 Hz halfway, as equal times give equal ratios.
        phase += Sweep(tone.frequency, tone.endFrequency, t / duration) / _sampleRate;
        phase -= std::floor(phase);
    }
    return out;
}

SynthSamples AudioSynth::Noise(const NoiseDef& noise) const {
    CheckSeconds("noise duration", noise.duration);
    CheckLevel("noise volume", noise.volume);
    CheckHertz("noise low-pass", noise.lowPass, true);
    CheckHertz("noise end low-pass", noise.endLowPass, true);
    CheckHertz("noise high-pass", noise.highPass, true);
    CheckEnvelope(noise.envelope);
    SynthSamples out(static_cast<std::size_t>(Frames(noise.duration)));
    const double duration = static_cast<double>(out.size()) / _sampleRate;
    const EnvelopeShape envelope(noise.envelope, duration);
    RandomGenerator random(noise.seed);
    // The share of the gap a one-pole filter closes per sample: 1000 Hz at a rate of 44100 gives
    // about 0.133. It is computed once because the high-pass cutoff does not sweep.
    const double highAlpha = 1.0 - std::exp(-kTwoPi * noise.highPass / _sampleRate);
    double low = 0.0, slow = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / _sampleRate;
        // One draw per sample whatever the filters, so changing a cutoff keeps the same underlying
        // noise for a seed.
        double x = random.value() * 2.0 - 1.0;
        if (noise.lowPass > 0.0f) {
            const double cutoff = Sweep(noise.lowPass, noise.endLowPass, t / duration);
            // Moves `low` part of the way to the new sample; a lower cutoff means smaller steps
            // and a duller sound.
            low += (1.0 - std::exp(-kTwoPi * cutoff / _sampleRate)) * (x - low);
            x = low;
        }
        if (noise.highPass > 0.0f) {
            slow += highAlpha * (x - slow);
            // `slow` follows the low frequencies, so subtracting it leaves the high ones. The
            // difference can pass 1, for instance 0.9 - (-0.3) = 1.2, hence the clamp.
            x = std::clamp(x - slow, -1.0, 1.0);
        }
        out[i] = static_cast<float>(noise.volume * envelope.Level(t) * x);
    }
    return out;
}

SynthSamples AudioSynth::Silence(float seconds) const {
    CheckSeconds("silence", seconds);
    return SynthSamples(static_cast<std::size_t>(Frames(seconds)), 0.0f);
}

SynthSamples AudioSynth::Melody(const std::vector<Note>& notes, const MelodyDef& melody) const {
    if (!(std::isfinite(melody.tempo) && melody.tempo > 0.0f)) Fail("the tempo must be above 0 beats per minute");
    CheckLevel("melody volume", melody.volume);
    CheckLevel("melody legato", melody.legato);
    CheckEnvelope(melody.envelope);
    double beats = 0.0;
    for (const Note& note : notes) {
        if (note.key < -1 || note.key > 127) Fail("a note's key must be within 0..127, or -1 for a rest");
        if (!(std::isfinite(note.beats) && note.beats > 0.0f)) Fail("a note must last more than 0 beats");
        beats += note.beats;
    }
    // A tempo of 120 at a rate of 44100 gives 22050 frames per beat.
    const double framesPerBeat = 60.0 / melody.tempo * _sampleRate;
    SynthSamples out(static_cast<std::size_t>(std::llround(beats * framesPerBeat)), 0.0f);
    double beat = 0.0;
    for (const Note& note : notes) {
        // Both edges are rounded from the running beat, so each note starts exactly where the one
        // before ended and rounding errors do not add up. The last end equals the buffer's size,
        // as both come from the same sum.
        const long long start = std::llround(beat * framesPerBeat);
        beat += note.beats;
        const long long end = std::llround(beat * framesPerBeat);
        if (note.key < 0) continue;
        // Legato is the sounding share of the slot: 22050 frames at 0.8 give a tone of 17640 and
        // then 4410 of silence.
        ToneDef tone{.waveform = melody.waveform,
                     .frequency = KeyFrequency(note.key),
                     .duration = static_cast<float>(static_cast<double>(end - start) * static_cast<double>(melody.legato) / _sampleRate),
                     .volume = melody.volume,
                     .envelope = melody.envelope};
        SynthSamples part = Tone(tone);
        // Tone rounds its length again from float seconds, so the bound at `end` keeps a stray
        // extra sample out of the next note and inside the buffer.
        for (std::size_t i = 0; i < part.size() && start + static_cast<long long>(i) < end; ++i)
            out[static_cast<std::size_t>(start) + i] += part[i];
    }
    return out;
}

void AudioSynth::MixInto(SynthSamples& target, const SynthSamples& part, float startSeconds, float gain) const {
    CheckSeconds("the start of a mixed part", startSeconds);
    if (!std::isfinite(gain)) Fail("the gain of a mixed part must be finite");
    const std::size_t start = static_cast<std::size_t>(Frames(startSeconds));
    // Only ever lengthens: 50 samples placed at 80 in a target of 100 make it 130.
    if (target.size() < start + part.size()) target.resize(start + part.size(), 0.0f);
    for (std::size_t i = 0; i < part.size(); ++i) target[start + i] += part[i] * gain;
}

SynthSamples AudioSynth::Concat(const std::vector<SynthSamples>& parts) {
    SynthSamples out;
    for (const SynthSamples& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

void AudioSynth::Normalize(SynthSamples& samples, float peak) {
    CheckLevel("the normalised peak", peak);
    float loudest = 0.0f;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    // Silence has no peak to scale by, and the division below would be by zero.
    if (loudest <= 0.0f) return;
    for (float& s : samples) s *= peak / loudest;
}

AudioClipRef AudioSynth::MakeClip(std::string name, SynthSamples samples) const {
    for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
    return AudioClip::Create(std::move(name), _sampleRate, 1, std::move(samples));
}

float AudioSynth::KeyFrequency(int key) { return static_cast<float>(440.0 * std::pow(2.0, (key - 69) / 12.0)); }

std::vector<Note> AudioSynth::ParseNotes(std::string_view text) {
    std::vector<Note> notes;
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        const std::string word(text.substr(i, end - i));
        i = end;
        // Throws, so the code after each call can rely on the check having passed.
        auto bad = [&word]() { Fail("'" + word + "' is not a note (like C4, F#5:2 or R:0.5)"); };

        const std::size_t colon = word.find(':');
        const std::string pitch = word.substr(0, colon);
        Note note;
        if (colon != std::string::npos) {
            const std::string beats = word.substr(colon + 1);
            std::size_t used = 0;
            try {
                note.beats = std::stof(beats, &used);
            } catch (const std::exception&) {
                bad();
            }
            // `used` catches trailing characters: "2x" parses as 2 but uses one of two characters.
            // An empty length, as in "C4:", already throws in stof.
            if (used != beats.size() || !(std::isfinite(note.beats) && note.beats > 0.0f)) bad();
        }
        if (pitch == "R" || pitch == "r") {
            note.key = -1;
        } else {
            // Semitones above C, because octave numbers change at C and not at A.
            static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
            if (pitch.empty()) bad();
            const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(pitch[0])));
            if (letter < 'A' || letter > 'G') bad();
            int semitone = kSemitones[letter - 'A'];
            std::size_t at = 1;
            if (at < pitch.size() && (pitch[at] == '#' || pitch[at] == 'b')) semitone += pitch[at++] == '#' ? 1 : -1;
            const std::string octave = pitch.substr(at);
            // At most two characters, with an optional minus, so stoi below can neither fail nor
            // overflow.
            if (octave.empty() || octave.size() > 2 ||
                !std::all_of(octave.begin() + (octave[0] == '-' ? 1 : 0), octave.end(),
                             [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
                octave == "-")
                bad();
            // C4 gives (4 + 1) × 12 + 0 = 60 and Cb4 gives 59. G9 reaches 127, so G#9 is refused.
            note.key = (std::stoi(octave) + 1) * 12 + semitone;
            if (note.key < 0 || note.key > 127) bad();
        }
        notes.push_back(note);
    }
    return notes;
}

} // namespace Engine

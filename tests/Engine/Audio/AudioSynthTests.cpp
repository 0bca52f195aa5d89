// The synthesiser: the game's kinds of sound come out with the asked length, in range and
// repeatable; envelopes, sweeps, filters and note text behave as described.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "Engine/Audio/AudioSynth.h"

using namespace Engine;

namespace {

constexpr int kRate = 22050;

// The largest magnitude of either sign; an empty buffer gives 0.
float Peak(const SynthSamples& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    return peak;
}

// Counts sign changes between neighbours in [from, to), with zero taken as positive. A plain wave
// changes sign twice per cycle, so f Hz over t seconds gives about 2 * f * t. `to` must not exceed
// the buffer size.
int Crossings(const SynthSamples& s, std::size_t from, std::size_t to) {
    int count = 0;
    for (std::size_t i = from + 1; i < to; ++i) count += (s[i - 1] < 0) != (s[i] < 0);
    return count;
}

TEST(AudioSynth, MakesTheGamesSoundsAtTheAskedLengthWithinRangeAndRepeatably) {
    struct Case {
        const char* name;
        double seconds;
        // A function rather than a finished buffer, so the test can make the sound twice and
        // compare the results.
        std::function<SynthSamples(const AudioSynth&)> make;
    };
    const Case cases[] = {
        {"click", 0.03, [](const AudioSynth& s) {
             // Attack, decay and release add up to 0.026 s of the 0.03 s. With sustain 0 the
             // remaining 0.004 s between decay and release is silent.
             return s.Tone({.waveform = Waveform::Square, .frequency = 1800, .duration = 0.03f, .volume = 0.4f,
                            .envelope = {.attack = 0.001f, .decay = 0.02f, .sustain = 0, .release = 0.005f}});
         }},
        {"coin chime", 0.38, [](const AudioSynth& s) {
             // The parts are joined end to end: 0.08 s is 1764 samples and 0.3 s is 6615, together
             // the 8379 samples of 0.38 s.
             return AudioSynth::Concat({s.Tone({.frequency = 988, .duration = 0.08f}), s.Tone({.frequency = 1319, .duration = 0.3f})});
         }},
        {"sword swoosh", 0.25, [](const AudioSynth& s) {
             return s.Noise({.duration = 0.25f, .volume = 0.8f, .lowPass = 400, .endLowPass = 5000, .highPass = 200,
                             .envelope = {.attack = 0.08f, .decay = 0.05f, .sustain = 0.5f, .release = 0.1f}});
         }},
        {"thump", 0.2, [](const AudioSynth& s) {
             // An end frequency below the start makes the pitch fall over the tone.
             return s.Tone({.frequency = 150, .endFrequency = 45, .duration = 0.2f, .volume = 0.9f});
         }},
        {"fanfare: 3 beats at 140", 3 * 60.0 / 140, [](const AudioSynth& s) {
             // 0.5 + 0.5 + 0.5 + 1.5 = 3 beats of 60 / 140 s each, about 1.286 s or 28350 samples.
             return s.Melody(AudioSynth::ParseNotes("C5:0.5 E5:0.5 G5:0.5 C6:1.5"), {.tempo = 140});
         }},
        {"music loop: melody over a bass, 8 beats at 120", 4.0, [](const AudioSynth& s) {
             // A note without a length lasts one beat, so this is eight beats. No tempo is set, so
             // the expected 4 s holds only while the default is 120.
             SynthSamples music = s.Melody(AudioSynth::ParseNotes("C5 E5 G5 E5 F5 A5 C6 A5"), {.volume = 0.3f});
             // Two four-beat notes match the melody's eight beats, so mixing keeps the length. The
             // volumes 0.3 and 0.4 add up to 0.7 at most, which keeps the sum in range.
             s.MixInto(music, s.Melody(AudioSynth::ParseNotes("C3:4 F3:4"), {.waveform = Waveform::Triangle, .volume = 0.4f}));
             return music;
         }},
    };
    AudioSynth synth(kRate);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SynthSamples samples = c.make(synth);
        // Rounding to a whole sample is off by up to 0.5, and the extra 0.01 absorbs
        // floating-point error. The click hits that limit: 0.03 * 22050 = 661.5.
        EXPECT_NEAR(static_cast<double>(samples.size()), c.seconds * kRate, 0.51) << "the nearest whole sample";
        EXPECT_LE(Peak(samples), 1.0f);
        EXPECT_GT(Peak(samples), 0.05f) << "audible";
        // For the swoosh this means the noise must restart from its seed on each call instead of
        // continuing a shared random sequence.
        EXPECT_EQ(samples, c.make(synth)) << "the same every time";
        AudioClipRef clip = synth.MakeClip(c.name, samples);
        EXPECT_NEAR(clip->length(), c.seconds, 0.51 / kRate);
        EXPECT_EQ(clip->sampleRate(), kRate);
    }
}

TEST(AudioSynth, EnvelopeShapesTheLevelAndEndsInSilence) {
    AudioSynth synth(kRate);
    // A square wave's magnitude is the envelope itself.
    SynthSamples s = synth.Tone({.waveform = Waveform::Square, .frequency = 100, .duration = 0.5f, .volume = 1.0f,
                                 .envelope = {.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.1f}});
    // Dropping the sign leaves the envelope level at time t. Decay runs from 1 to 0.5 between 0.1
    // and 0.2 s, so 0.15 s reads 0.75; release starts at 0.5 - 0.1 = 0.4 s, so 0.45 s reads half
    // of 0.5.
    auto at = [&](double t) { return std::fabs(s[static_cast<std::size_t>(t * kRate)]); };
    EXPECT_NEAR(at(0.05), 0.5f, 1e-3f) << "halfway up the attack";
    EXPECT_NEAR(at(0.15), 0.75f, 1e-3f) << "halfway down the decay";
    EXPECT_NEAR(at(0.3), 0.5f, 1e-3f) << "sustain";
    EXPECT_NEAR(at(0.45), 0.25f, 1e-3f) << "halfway through the release";
    // The release covers 2205 samples, so the last one sits about 0.5 / 2205 = 0.0002 above
    // silence, inside the tolerance.
    EXPECT_LT(std::fabs(s.back()), 1e-3f);

    // Shorter than attack + decay + release: all three shrink, the part still rises and falls.
    SynthSamples shortOne = synth.Tone({.waveform = Waveform::Square, .frequency = 100, .duration = 0.15f, .volume = 1.0f,
                                        .envelope = {.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.1f}});
    // 0.15 * 22050 is 3307.5, which rounds up to 3308 samples.
    EXPECT_EQ(shortOne.size(), static_cast<std::size_t>(0.15 * kRate + 0.5));
    // The stages ask for 0.3 s in a 0.15 s tone. A peak near 1 shows that the attack still reaches
    // full level, and the near-silent last sample that the release still completes.
    EXPECT_NEAR(Peak(shortOne), 1.0f, 1e-2f);
    EXPECT_LT(std::fabs(shortOne.back()), 1e-2f);
}

TEST(AudioSynth, SweepsGlideAndFiltersDarkenNoise) {
    AudioSynth synth(kRate);
    SynthSamples sweep = synth.Tone({.frequency = 100, .endFrequency = 400, .duration = 1.0f, .volume = 1.0f,
                                     .envelope = {.attack = 0, .decay = 0, .sustain = 1, .release = 0}});
    // 2205 samples. Two sign changes per cycle give 107 * 0.1 * 2, about 21, for the first tenth
    // and 373 * 0.1 * 2, about 75, for the last.
    const std::size_t tenth = kRate / 10;
    // Exponential glide: about 107 Hz over the first tenth, about 373 Hz over the last.
    EXPECT_NEAR(Crossings(sweep, 0, tenth), 21, 2);
    EXPECT_NEAR(Crossings(sweep, sweep.size() - tenth, sweep.size()), 75, 3);

    // Mean step between neighbouring samples. A low-pass filter removes fast changes, so filtered
    // noise scores lower. The buffer must not be empty, because the sum is divided by its size.
    auto roughness = [](const SynthSamples& s) {
        double sum = 0;
        for (std::size_t i = 1; i < s.size(); ++i) sum += std::fabs(s[i] - s[i - 1]);
        return sum / static_cast<double>(s.size());
    };
    // A constant full level keeps the envelope from adding differences of its own to the noise
    // comparisons.
    const Envelope flat{.attack = 0, .decay = 0, .sustain = 1, .release = 0};
    SynthSamples white = synth.Noise({.duration = 0.5f, .volume = 1.0f, .envelope = flat});
    // Only the low-pass setting differs from `white`, so the drop in roughness comes from the
    // filter.
    SynthSamples dark = synth.Noise({.duration = 0.5f, .volume = 1.0f, .lowPass = 300, .envelope = flat});
    EXPECT_LT(roughness(dark), roughness(white) / 5);
    EXPECT_LE(Peak(white), 1.0f);
    EXPECT_NE(white, synth.Noise({.duration = 0.5f, .volume = 1.0f, .envelope = flat, .seed = 2})) << "the seed matters";
}

TEST(AudioSynth, ReadsNoteTextAndRejectsWhatIsNotANote) {
    struct Case {
        const char* text;
        int key;
        float beats;
    };
    // Keys follow 12 * (octave + 1) + semitone: F#5 is 72 + 6 = 78 and Bb3 is 48 + 10 = 58. C-1
    // and G9 are the two ends, 0 and 127. A rest has key -1 but still takes up its beats.
    for (Case c : {Case{"C4", 60, 1}, Case{"A4:2", 69, 2}, Case{"F#5:0.5", 78, 0.5f}, Case{"Bb3", 58, 1}, Case{"R:1.5", -1, 1.5f},
                   Case{"C-1", 0, 1}, Case{"G9", 127, 1}}) {
        SCOPED_TRACE(c.text);
        std::vector<Note> notes = AudioSynth::ParseNotes(c.text);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].key, c.key);
        EXPECT_EQ(notes[0].beats, c.beats);
    }
    // Runs of blanks, tabs and line ends count as one separator, and those at either end produce
    // no empty notes.
    EXPECT_EQ(AudioSynth::ParseNotes("  C4  E4\tG4\n").size(), 3u);
    EXPECT_FLOAT_EQ(AudioSynth::KeyFrequency(69), 440.0f);
    // Nine semitones below A4: 440 * 2^(-9/12) = 261.63.
    EXPECT_NEAR(AudioSynth::KeyFrequency(60), 261.63f, 0.01f);

    // Each entry breaks one rule, such as an unknown letter, a missing octave, or a length that is
    // empty, negative or followed by stray text. A9 is well formed but would be key 129, above
    // 127.
    for (const char* bad : {"H4", "C", "C4:", "C4:x", "C4:-1", "C#", "A9", "C4:1x", "4"}) {
        SCOPED_TRACE(bad);
        try {
            AudioSynth::ParseNotes(std::string("C4 ") + bad);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            // A valid note precedes the bad one, so finding the bad word in quotes shows that the
            // message names the culprit and not the whole text.
            EXPECT_NE(std::string(e.what()).find(std::string("'") + bad + "'"), std::string::npos) << e.what();
        }
    }
}

TEST(AudioSynth, RefusesDefinitionsOutOfRange) {
    AudioSynth synth(kRate);
    EXPECT_THROW(AudioSynth(100), std::invalid_argument);
    EXPECT_THROW(synth.Tone({.frequency = 0}), std::invalid_argument);
    EXPECT_THROW(synth.Tone({.volume = 2}), std::invalid_argument);
    EXPECT_THROW(synth.Tone({.duration = -1}), std::invalid_argument);
    EXPECT_THROW(synth.Noise({.envelope = {.sustain = 1.5f}}), std::invalid_argument);
    EXPECT_THROW(synth.Melody({{.key = 200}}, {}), std::invalid_argument);
    EXPECT_THROW(synth.Melody({{.beats = 0}}, {}), std::invalid_argument);
    // The note list is empty, so the tempo must be checked on its own and not only when a note's
    // length is worked out.
    EXPECT_THROW(synth.Melody({}, {.tempo = 0}), std::invalid_argument);

    SynthSamples loud = {0.5f, -2.0f};
    // Scales the buffer in place by one factor that brings the peak to the target: 0.8 / 2.0 =
    // 0.4, so 0.5 becomes 0.2 and -2 becomes -0.8.
    AudioSynth::Normalize(loud, 0.8f);
    EXPECT_FLOAT_EQ(loud[0], 0.2f);
    EXPECT_FLOAT_EQ(loud[1], -0.8f);
    // Unlike Normalize, this cuts each sample at the limits by itself, so -3 becomes -1 whatever
    // its neighbours are.
    EXPECT_EQ(synth.MakeClip("hot", {3.0f, -3.0f})->samples()[1], -1.0f) << "clips are clipped";
}

} // namespace

// A small synthesiser that makes the game's clips: tones with sweeps, filtered noise, ADSR
// envelopes, melodies, and mixing or joining of parts. Deterministic: the same calls give the
// same samples on every run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/SynthDefs.h"

namespace Engine {

class AudioSynth {
public:
    // Hz of every part it makes, 8000..192000.
    explicit AudioSynth(int sampleRate = 44100);
    int sampleRate() const { return _sampleRate; }

    // Each part has round(duration × rate) samples. A definition out of its ranges throws
    // std::invalid_argument saying which value.
    SynthSamples Tone(const ToneDef& tone) const;
    SynthSamples Noise(const NoiseDef& noise) const;
    SynthSamples Silence(float seconds) const;
    // Notes one after another; a note starts at round(start beat × 60 / tempo × rate), so the
    // whole lasts exactly its beats and loops without drift.
    SynthSamples Melody(const std::vector<Note>& notes, const MelodyDef& melody) const;

    // Adds `part` × gain into `target` from `startSeconds` on, lengthening it as needed.
    void MixInto(SynthSamples& target, const SynthSamples& part, float startSeconds = 0.0f, float gain = 1.0f) const;
    static SynthSamples Concat(const std::vector<SynthSamples>& parts);
    // Scales so that the loudest sample is `peak` (0..1); silence stays silent.
    static void Normalize(SynthSamples& samples, float peak = 0.9f);
    // A mono clip at the synthesiser's rate; samples beyond -1..1 are clipped.
    AudioClipRef MakeClip(std::string name, SynthSamples samples) const;

    // Hz of a MIDI key: 440 × 2^((key − 69) / 12).
    static float KeyFrequency(int key);
    // Notes from text: names C D E F G A B with # or b and an octave (C4 is key 60), or R for a
    // rest, each optionally followed by ":beats" ("C5 E5 G5:2 R:0.5 C6"). Throws
    // std::invalid_argument naming the first bad word.
    static std::vector<Note> ParseNotes(std::string_view text);

private:
    int Frames(float seconds) const;

    int _sampleRate;
};

} // namespace Engine

// Definitions of the synthesiser's parts: envelopes, tones, noise, notes and melodies.
#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

// Mono samples at the synthesiser's rate, nominally in -1..1.
using SynthSamples = std::vector<float>;

enum class Waveform { Sine, Square, Triangle, Saw };

// Attack, decay and release in seconds (>= 0), sustain a level 0..1. The release ends with
// the part; a part shorter than attack + decay + release shrinks all three in proportion.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.8f;
    float release = 0.05f;
};

struct ToneDef {
    Waveform waveform = Waveform::Sine;
    float frequency = 440.0f;    // Hz at the start, > 0
    float endFrequency = 0.0f;   // Hz at the end, swept exponentially; 0: no sweep
    float duration = 0.25f;      // seconds, >= 0
    float volume = 0.5f;         // peak level, 0..1
    Envelope envelope = {};
};

// White noise, optionally through one-pole filters; the low-pass cut-off may sweep.
struct NoiseDef {
    float duration = 0.2f;       // seconds, >= 0
    float volume = 0.5f;         // peak level before filtering, 0..1
    float lowPass = 0.0f;        // Hz cut-off at the start; 0: no low-pass
    float endLowPass = 0.0f;     // Hz cut-off at the end (exponential sweep); 0: no sweep
    float highPass = 0.0f;       // Hz cut-off; 0: none
    Envelope envelope = {};
    uint32_t seed = 1;           // the same seed gives the same samples
};

// A note of a melody: a MIDI key (60 is middle C, 69 the 440 Hz A) or a rest, for a number of beats.
struct Note {
    int key = 60;                // 0..127; -1: a rest
    float beats = 1.0f;          // > 0
};

struct MelodyDef {
    float tempo = 120.0f;        // beats per minute, > 0
    Waveform waveform = Waveform::Square;
    float volume = 0.3f;         // 0..1
    float legato = 0.9f;         // part of each note's time that sounds, 0..1
    Envelope envelope = {.attack = 0.01f, .decay = 0.08f, .sustain = 0.6f, .release = 0.04f};
};

} // namespace Engine

// Synthesised sound effects and music.
#include "GAME/Scenes/GameSounds.h"

#include <string>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSynth.h"
#include "Engine/Core/Runtime.h"
#include "GAME/Scripts/Audio/AudioManager.h"

namespace GAME::Scenes {
namespace {

using namespace Engine;
using Audio::AudioGroup;
using Audio::MusicClip;
using Audio::MusicGroup;
using Audio::SoundClip;

// Builds the effects and tunes as sample buffers from tones, noise and note strings. The small
// functions return raw samples; Group and the track lambda take those over and wrap them as named
// clips, sorted into one group per sound or track. Each of the two lists is made by its own synth,
// on the first call that asks for it, and then stays in a function static. AddAudioManager hands
// both lists to a manager and gives it the sources to play them on.
constexpr int kRate = 22050; // plenty for these sounds, and quick to make

// The tone glides down while it sounds, and pitch scales both ends alike: 1.1 gives 1320 falling
// to 770. The length stays 0.05 s, so variants differ in height only.
SynthSamples Click(const AudioSynth& s, float pitch) {
    return s.Tone({.waveform = Waveform::Square, .frequency = 1200 * pitch, .endFrequency = 700 * pitch, .duration = 0.05f,
                   .volume = 0.35f, .envelope = {.attack = 0.001f, .decay = 0.02f, .sustain = 0.3f, .release = 0.02f}});
}

// The two notes follow each other, 0.07 s and then 0.22 s, so the chime lasts 0.29 s. It rises
// when b is above a, as in each call below; only the longer second note is given an envelope here,
// so that it dies away.
SynthSamples Chime(const AudioSynth& s, float a, float b) {
    return AudioSynth::Concat({s.Tone({.frequency = a, .duration = 0.07f, .volume = 0.45f}),
                               s.Tone({.frequency = b, .duration = 0.22f, .volume = 0.45f,
                                       .envelope = {.attack = 0.002f, .decay = 0.1f, .sustain = 0.4f, .release = 0.1f}})});
}

// The low-pass limit moves from low to high during the noise, which makes it brighten as it goes.
// The calls below each pass a seed of their own, so that variants do not share one noise pattern.
SynthSamples Swoosh(const AudioSynth& s, float low, float high, uint32_t seed) {
    return s.Noise({.duration = 0.18f, .volume = 0.6f, .lowPass = low, .endLowPass = high,
                    .envelope = {.attack = 0.02f, .decay = 0.06f, .sustain = 0.5f, .release = 0.08f}, .seed = seed});
}

// A tone that drops to 0.4 of its starting frequency (220 falls to 88) gives the weight of the
// blow.
SynthSamples Thump(const AudioSynth& s, float frequency, uint32_t seed) {
    SynthSamples body = s.Tone({.frequency = frequency, .endFrequency = frequency * 0.4f, .duration = 0.16f, .volume = 0.7f,
                                .envelope = {.attack = 0.001f, .decay = 0.08f, .sustain = 0.2f, .release = 0.06f}});
    // The noise is the knock at the front: 0.05 s against the body's 0.16 s, so it ends well
    // before the tone does.
    s.MixInto(body, s.Noise({.duration = 0.05f, .volume = 0.4f, .lowPass = 3000, .seed = seed}));
    return body;
}

// Notes are written as name:beats, separated by spaces, so "C5:0.5" is half a beat. A higher tempo
// shortens the whole phrase without touching its pitch.
SynthSamples Fanfare(const AudioSynth& s, const char* notes, float tempo) {
    return s.Melody(AudioSynth::ParseNotes(notes), {.tempo = tempo, .waveform = Waveform::Square, .volume = 0.35f});
}

// The direction comes from the order of the two frequencies: 900 to 200 falls, 400 to 1200 rises.
SynthSamples Sweep(const AudioSynth& s, float from, float to, float duration, Waveform wave) {
    return s.Tone({.waveform = wave, .frequency = from, .endFrequency = to, .duration = duration, .volume = 0.45f});
}

// Makes one clip of each entry in variants; the entries are alternatives and are not mixed
// together. The vector is taken by value because its samples are moved out below. Clip names join
// the sound's enum number and the variant's index, so they are unique as long as a sound has one
// group.
AudioGroup Group(const AudioSynth& s, SoundClip clip, std::vector<SynthSamples> variants, float volume) {
    AudioGroup group{clip, {}, volume};
    int n = 0;
    for (SynthSamples& samples : variants)
        group.clips.push_back(s.MakeClip("sound-" + std::to_string(static_cast<int>(clip)) + "-" + std::to_string(n++), std::move(samples)));
    return group;
}

// A looping tune: a melody over a bass line, each as long as the other.
SynthSamples Tune(const AudioSynth& s, const char* melody, const char* bass, float tempo, Waveform lead) {
    // Both lines get the same tempo, so they stay together only if their beats add up equally.
    // Counting a note without a number as one beat, every tune below has 16 beats in the melody
    // and 16 in the bass; keep that when editing one of them.
    SynthSamples top = s.Melody(AudioSynth::ParseNotes(melody), {.tempo = tempo, .waveform = lead, .volume = 0.22f});
    SynthSamples low = s.Melody(AudioSynth::ParseNotes(bass), {.tempo = tempo, .waveform = Waveform::Triangle, .volume = 0.3f, .legato = 0.95f});
    // Equal beats need not give exactly equal sample counts. The longer line becomes the one mixed
    // into, so the shorter one never runs past its end.
    if (low.size() > top.size()) std::swap(top, low);
    s.MixInto(top, low);
    return top;
}

} // namespace

// The lambda runs once, on the first call, which therefore bears the cost of the synthesis; C++
// makes other threads wait for it. Later calls return the same vector, and the reference stays
// valid until the process shuts down.
const std::vector<AudioGroup>& GameSoundGroups() {
    static const std::vector<AudioGroup> groups = [] {
        AudioSynth s(kRate);
        std::vector<AudioGroup> g;
        g.push_back(Group(s, SoundClip::Click1, {Click(s, 1.0f), Click(s, 1.1f)}, 0.8f));
        g.push_back(Group(s, SoundClip::StartBattle, {Fanfare(s, "C5:0.5 E5:0.5 G5:0.5 C6:1.5", 220)}, 0.9f));
        g.push_back(Group(s, SoundClip::CoinCollision, {Chime(s, 1760, 2093), Chime(s, 1568, 1976)}, 0.5f));
        g.push_back(Group(s, SoundClip::PopCoin, {Chime(s, 988, 1319), Chime(s, 1047, 1397)}, 0.7f));
        g.push_back(Group(s, SoundClip::SwordAttack, {Swoosh(s, 800, 5000, 11), Swoosh(s, 600, 4000, 12), Swoosh(s, 900, 6000, 13)}, 0.8f));
        g.push_back(Group(s, SoundClip::StunSpell, {Sweep(s, 900, 200, 0.5f, Waveform::Saw)}, 0.8f));
        g.push_back(Group(s, SoundClip::WinPopup, {Fanfare(s, "G4:0.5 C5:0.5 E5:0.5 G5:1 E5:0.5 G5:2", 200)}, 0.9f));
        g.push_back(Group(s, SoundClip::HealSpell, {Sweep(s, 400, 1200, 0.45f, Waveform::Sine)}, 0.8f));
        g.push_back(Group(s, SoundClip::AddUnit, {Thump(s, 220, 21), Thump(s, 200, 22)}, 0.8f));
        g.push_back(Group(s, SoundClip::BuyUnits, {Chime(s, 660, 880)}, 0.8f));
        // Two separate clips of one group: the fanfare and the thump are variants, not layers of
        // one sound.
        g.push_back(Group(s, SoundClip::FightButton, {Fanfare(s, "C4:0.5 C4:0.5 G4:1", 240), Thump(s, 90, 23)}, 1.0f));
        g.push_back(Group(s, SoundClip::ArcherAttack, {Thump(s, 160, 31), Thump(s, 140, 32), Swoosh(s, 400, 2500, 33)}, 0.8f));
        g.push_back(Group(s, SoundClip::MovePin, {Sweep(s, 300, 900, 0.12f, Waveform::Triangle)}, 0.8f));
        g.push_back(Group(s, SoundClip::HeroAttack, {Thump(s, 110, 41), Swoosh(s, 500, 7000, 42)}, 0.9f));
        g.push_back(Group(s, SoundClip::Upgrade, {Fanfare(s, "E5:0.25 G5:0.25 C6:1", 240)}, 0.9f));
        return g;
    }();
    return groups;
}

const std::vector<MusicGroup>& GameMusicGroups() {
    static const std::vector<MusicGroup> groups = [] {
        AudioSynth s(kRate);
        // Clips of music are named by hand here, unlike the effects, whose names Group derives.
        auto track = [&](const char* name, SynthSamples samples) { return s.MakeClip(name, std::move(samples)); };
        std::vector<MusicGroup> g;
        g.push_back(MusicGroup{MusicClip::Main,
                               {track("main", Tune(s, "E5 G5 A5:2 G5 E5 D5:2 C5 D5 E5 G5 E5:4", "C3:4 A2:4 F2:4 G2:4", 110, Waveform::Triangle))},
                               0.6f});
        // This group holds two tunes, each with its own tempo; the other groups hold one.
        g.push_back(MusicGroup{MusicClip::MiniGame,
                               {track("minigame-a", Tune(s, "C6 E6 G6 E6 D6 F6 A6 F6 E6 G6 C7 G6 D6:4", "C3:2 G2:2 D3:2 G2:2 C3:4 G2:4", 140, Waveform::Square)),
                                track("minigame-b", Tune(s, "G5 A5 B5 D6 B5 A5 G5:2 E5 G5 A5 B5 A5:4", "G2:4 E2:4 C3:4 D3:4", 130, Waveform::Square))},
                               0.5f});
        g.push_back(MusicGroup{MusicClip::Battle,
                               {track("battle", Tune(s, "A4 A4 C5 A4 E5:2 D5 C5 B4 B4 D5 B4 E5:4", "A2 A2 A2 A2 E2 E2 E2 E2 G2 G2 G2 G2 E2:4", 150, Waveform::Saw))},
                               0.55f});
        return g;
    }();
    return groups;
}

// The sources become child objects of the given one, so they belong to its hierarchy.
Audio::AudioManager& AddAudioManager(GameObject& object, int longSources) {
    Audio::AudioManager& manager = object.AddComponent<Audio::AudioManager>();
    manager.audioGroups = GameSoundGroups();
    manager.musicGroups = GameMusicGroups();
    // The bound is inclusive because index 0 is the quick source: 7 long sources make 8 entries in
    // generalSources, and 0 still leaves the quick one. The quick source has to stay first in the
    // list.
    for (int i = 0; i <= longSources; ++i) {
        GameObject& source = GameObject::Create(i == 0 ? "QuickSource" : "LongSource" + std::to_string(i), &object.transform());
        manager.generalSources.emplace_back(&source.AddComponent<AudioSource>());
    }
    GameObject& music = GameObject::Create("MusicSource", &object.transform());
    AudioSource& musicSource = music.AddComponent<AudioSource>();
    // The music source is kept out of generalSources and is the only one set to loop, so that a
    // tune starts again at its end while effects play once.
    musicSource.loop = true;
    manager.musicSource = &musicSource;
    return manager;
}

} // namespace GAME::Scenes

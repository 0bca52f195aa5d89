// Audio costs: one device callback's mix, and making clips with the synthesiser.
#include <benchmark/benchmark.h>

#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/AudioSynth.h"

namespace {

// One 1024-frame stereo callback with N voices at uneven pitches (the resampling path).
void BM_MixCallback(benchmark::State& state) {
    Engine::AudioSynth synth(44100);
    Engine::AudioClipRef clip = synth.MakeClip("tone", synth.Tone({.frequency = 440, .duration = 2.0f}));
    std::vector<Engine::AudioVoice> voices;
    for (int i = 0; i < state.range(0); ++i)
        voices.push_back({.id = static_cast<uint64_t>(i + 1), .clip = clip, .pitch = 0.9f + 0.01f * static_cast<float>(i), .volume = 0.1f, .loop = true});
    Engine::AudioMixer mixer(48000, 2);
    mixer.SetVoices(voices);
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        mixer.Render(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 1024);
}
BENCHMARK(BM_MixCallback)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

// A four-second music loop: melody and bass.
void BM_SynthMusicLoop(benchmark::State& state) {
    Engine::AudioSynth synth(44100);
    const auto melody = Engine::AudioSynth::ParseNotes("C5 E5 G5 E5 F5 A5 C6 A5");
    const auto bass = Engine::AudioSynth::ParseNotes("C3:4 F3:4");
    for (auto _ : state) {
        Engine::SynthSamples music = synth.Melody(melody, {});
        synth.MixInto(music, synth.Melody(bass, {.waveform = Engine::Waveform::Triangle}));
        benchmark::DoNotOptimize(music.data());
    }
}
BENCHMARK(BM_SynthMusicLoop)->Unit(benchmark::kMillisecond);

} // namespace

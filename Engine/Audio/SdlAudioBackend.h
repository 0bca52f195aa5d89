// The SDL2 audio back-end: an output device whose callback mixes the playing voices.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Engine/Audio/AudioBackend.h"

namespace Engine {

class AudioMixer;

struct SdlAudioSettings {
    int sampleRate = 48000;   // Hz asked of the device, 8000..192000; SDL converts if it differs
    int channels = 2;         // 1 or 2
    int bufferFrames = 1024;  // frames per callback, a power of two; more is safer, later to the ear
};

// Threads: Submit runs on the main thread and only swaps the new voice list in under a mutex;
// SDL's audio thread takes it at the start of its next callback and mixes on its own copy,
// so it never touches components and never waits for the frame.
class SdlAudioBackend : public AudioBackend {
public:
    // Opens the default output device; null with the reason in `error` if SDL's audio or the
    // device cannot be opened, or the settings are out of range.
    static std::unique_ptr<SdlAudioBackend> Open(const SdlAudioSettings& settings, std::string& error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    const char* name() const override { return "sdl"; }
    void Submit(std::vector<AudioVoice> voices) override;

    const SdlAudioSettings& settings() const { return _settings; }
    // Frames the device has taken from the mixer so far.
    uint64_t renderedFrames() const { return _renderedFrames.load(std::memory_order_relaxed); }
    // Voices sounding in the device's last callback.
    int activeVoices() const { return _activeVoices.load(std::memory_order_relaxed); }

private:
    explicit SdlAudioBackend(const SdlAudioSettings& settings);
    static void Callback(void* self, uint8_t* stream, int bytes);

    SdlAudioSettings _settings;
    uint32_t _device = 0;
    std::unique_ptr<AudioMixer> _mixer;      // audio thread only (once the device runs)
    std::mutex _mutex;                       // guards the two below
    std::vector<AudioVoice> _pending;
    bool _hasPending = false;
    std::atomic<uint64_t> _renderedFrames{0};
    std::atomic<int> _activeVoices{0};
};

} // namespace Engine

// SDL2 audio device and its mixing callback.
#include "Engine/Audio/SdlAudioBackend.h"

#include <SDL.h>
#include <dlfcn.h>

#include <span>

#include "Engine/Audio/AudioMixer.h"

namespace Engine {
namespace {

extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own complaints straight to the terminal when it finds no card or PCM, line by
// line, before SDL reports the same failure in one line that the audio system logs. Its error
// handler is process-wide, so setting it on the library SDL is about to load silences it. The
// library stays loaded for the process (as SDL keeps it while audio is open).
void SilenceAlsa() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
        if (!alsa) return true;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaError);
        return true;
    }();
    (void)done;
}

} // namespace

SdlAudioBackend::SdlAudioBackend(const SdlAudioSettings& settings)
    : _settings(settings), _mixer(std::make_unique<AudioMixer>(settings.sampleRate, settings.channels)) {}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(const SdlAudioSettings& settings, std::string& error) {
    const bool powerOfTwo = settings.bufferFrames > 0 && (settings.bufferFrames & (settings.bufferFrames - 1)) == 0;
    if (settings.sampleRate < 8000 || settings.sampleRate > 192000 || settings.channels < 1 || settings.channels > 2 ||
        !powerOfTwo || settings.bufferFrames > 32768) {
        error = "audio settings out of range";
        return nullptr;
    }
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(settings));
    SDL_AudioSpec want{};
    want.freq = settings.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(settings.channels);
    want.samples = static_cast<Uint16>(settings.bufferFrames);
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device wants, so the mixer's format holds.
    backend->_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (backend->_device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(backend->_device, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (_device == 0) return;
    SDL_CloseAudioDevice(_device); // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Submit(std::vector<AudioVoice> voices) {
    {
        std::lock_guard lock(_mutex);
        _pending.swap(voices);
        _hasPending = true;
    }
    // `voices` now holds a list the callback never took; it is freed here, off the lock.
}

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int bytes) {
    auto& backend = *static_cast<SdlAudioBackend*>(self);
    std::vector<AudioVoice> incoming;
    bool fresh = false;
    {
        std::lock_guard lock(backend._mutex);
        if (backend._hasPending) {
            incoming.swap(backend._pending);
            backend._hasPending = false;
            fresh = true;
        }
    }
    if (fresh) backend._mixer->SetVoices(std::move(incoming));
    std::span<float> out(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float));
    backend._mixer->Render(out);
    backend._activeVoices.store(backend._mixer->activeVoiceCount(), std::memory_order_relaxed);
    backend._renderedFrames.fetch_add(out.size() / static_cast<std::size_t>(backend._settings.channels),
                                      std::memory_order_relaxed);
}

} // namespace Engine

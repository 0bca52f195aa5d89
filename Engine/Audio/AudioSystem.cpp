// Advancing audio sources and feeding the back-end.
#include "Engine/Audio/AudioSystem.h"

#include <algorithm>
#include <string>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/SdlAudioBackend.h"
#include "Engine/Audio/SilentAudioBackend.h"
#include "Engine/Debug/Log.h"

namespace Engine {

// Advances the registered sources after each update, then at the end of the frame hands those
// still playing to the back-end as voices. There is a back-end from construction on, and
// SetBackend turns null into the silent one, so callers need no null check. Sources are not owned:
// they add themselves on waking and must remove themselves before they die.
AudioSystem::AudioSystem(Runtime& runtime) : _backend(std::make_unique<SilentAudioBackend>()) { (void)runtime; }

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

bool AudioSystem::UseSdlAudio() { return UseSdlAudio(SdlAudioSettings{}); }

bool AudioSystem::UseSdlAudio(const SdlAudioSettings& settings) {
    std::string error;
    std::unique_ptr<SdlAudioBackend> sdl = SdlAudioBackend::Open(settings, error);
    if (!sdl) {
        Debug::Log("Audio: no sound device (" + error + "); playing silently");
        // Also replaces a device opened by an earlier call.
        SetBackend(nullptr);
        return false;
    }
    SetBackend(std::move(sdl));
    return true;
}

void AudioSystem::Add(AudioSource& source) {
    // A source listed twice would advance twice per frame.
    if (std::find(_sources.begin(), _sources.end(), &source) == _sources.end()) _sources.push_back(&source);
}

// Does nothing for an absent source.
void AudioSystem::Remove(AudioSource& source) { std::erase(_sources, &source); }

void AudioSystem::AfterUpdate(float deltaTime) {
    // Advancing runs no hooks, so the list cannot change under the walk.
    for (AudioSource* source : _sources) source->Advance(deltaTime);
}

std::vector<AudioVoice> AudioSystem::Voices() const {
    std::vector<AudioVoice> voices;
    for (const AudioSource* source : _sources) {
        if (!source->isPlaying()) continue;
        // A muted source is still sent, at volume 0, so its voice keeps moving and unmuting does
        // not restart it.
        voices.push_back({source->voiceId(), source->clip(), source->_time, source->pitch(),
                          source->mute ? 0.0f : source->volume(), source->loop});
    }
    return voices;
}

void AudioSystem::EndOfFrame() {
    // An empty list is submitted too, since a missing id is what ends a voice.
    if (_backend->wantsVoices()) _backend->Submit(Voices());
}

int AudioSystem::playingCount() const {
    return static_cast<int>(std::count_if(_sources.begin(), _sources.end(), [](const AudioSource* s) { return s->isPlaying(); }));
}

} // namespace Engine

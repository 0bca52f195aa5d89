// Music fades.
#include "GAME/Scripts/Audio/AudioFades.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Time.h"

namespace GAME::Audio {

// Drives a source's volume one step per frame from coroutines. MusicFadeIn first awaits
// FadeOutPhase if something is playing, then swaps the clip and ramps up; MusicFadeOut is the
// first half alone. The source can be destroyed during any wait, so its handle is tested again
// after each one.
Engine::Routine AudioFades::FadeOutPhase(Engine::Handle<Engine::AudioSource> audioSource, float fadeTime) {
    if (!audioSource) co_return;
    const float startVolume = audioSource->volume();
    while (audioSource && audioSource->volume() > 0.0f) {
        // The step is a share of the starting volume, so a quiet source takes as long as a loud
        // one: from 0.8 with fadeTime 0.5 and 0.1 s frames, each step is 0.16, about five frames.
        audioSource->SetVolume(audioSource->volume() - startVolume * Engine::Time::deltaTime() / fadeTime);
        co_await Engine::NextFrame{};
    }
    if (audioSource) audioSource->Stop();
}

Engine::Routine AudioFades::MusicFadeIn(Engine::Handle<Engine::AudioSource> audioSource, MusicGroup audioGroup,
                                        float fadeTime, int clipId) {
    if (!audioSource) co_return;
    if (audioSource->isPlaying()) co_await FadeOutPhase(audioSource, fadeTime);
    if (!audioSource) co_return;
    audioSource->SetVolume(0.0f);
    // An index outside the group throws here, after the old music has already stopped.
    audioSource->SetClip(audioGroup.clips.at(static_cast<std::size_t>(clipId)));
    audioSource->Play();
    const float target = audioGroup.volume;
    while (audioSource && audioSource->volume() < target) {
        audioSource->SetVolume(audioSource->volume() + target * Engine::Time::deltaTime() / fadeTime);
        co_await Engine::NextFrame{};
    }
}

Engine::Routine AudioFades::MusicFadeOut(Engine::Handle<Engine::AudioSource> audioSource, float fadeTime) {
    co_await FadeOutPhase(audioSource, fadeTime);
}

} // namespace GAME::Audio

// The music cross-fade routines: linear fades of the music source's volume.
#pragma once

#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"
#include "GAME/Scripts/Audio/AudioGroup.h"

namespace Engine {
class AudioSource;
}

namespace GAME::Audio {

class AudioFades {
public:
    // Fades out whatever the source plays, then starts group.clips[clipId] at volume 0 and
    // raises it to group.volume, each over about fadeTime seconds. The first change happens in
    // the frame the routine starts, each later one a frame after the previous; the last raise
    // may end slightly above the target.
    static Engine::Routine MusicFadeIn(Engine::Handle<Engine::AudioSource> audioSource, MusicGroup audioGroup,
                                       float fadeTime, int clipId);
    // Fades the source out over about fadeTime seconds and stops it.
    static Engine::Routine MusicFadeOut(Engine::Handle<Engine::AudioSource> audioSource, float fadeTime);

private:
    // Lowers the volume by (start volume × frame time ÷ fadeTime) each frame until it reaches 0,
    // then stops the source.
    static Engine::Routine FadeOutPhase(Engine::Handle<Engine::AudioSource> audioSource, float fadeTime);
};

} // namespace GAME::Audio

// The one service that plays the game's sound effects and cross-fades its music.
#pragma once

#include <map>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "GAME/Scripts/Audio/AudioGroup.h"

namespace Engine {
class AudioSource;
}

namespace GAME::Audio {

class AudioManager : public Engine::Behaviour {
public:
    // Selects the pool of sound sources; General is generalSources.
    enum class AudioSpace : int { General = 0 };

    std::vector<AudioGroup> audioGroups;
    std::vector<MusicGroup> musicGroups;
    // Source 0 is the quick source; 1 and up are long sources. At least one is required.
    std::vector<Engine::Handle<Engine::AudioSource>> generalSources;
    Engine::Handle<Engine::AudioSource> musicSource;

    // Long mode: the first idle long source, else source 0.
    void PlayLongSound(SoundClip clip, AudioSpace space);
    void PlayLongSound(SoundClip clip, bool randomizePitch, bool randomizeVolume);
    // Quick mode: always source 0, cutting off what it played.
    void PlayQuickSound(SoundClip clip, AudioSpace space);
    void PlayQuickSound(SoundClip clip, bool randomizePitch, bool randomizeVolume);
    // Cross-fades to one random track of the group (0.5 s out, 0.5 s in).
    void PlayMusic(MusicClip clip);
    // Fades the music out over 0.5 s; both values of the flag do the same.
    void StopMusic(bool instantly);

protected:
    // Builds the clip maps; a second group of one clip kind throws the map's duplicate-key
    // error and the groups after it are not registered.
    void Awake() override;

private:
    void PlaySound(SoundClip clip, AudioSpace space, int sourceId, bool randomizePitch, bool randomizeVolume);
    Engine::AudioSource* GetAudioSource(AudioSpace space, int sourceId);
    const std::vector<Engine::Handle<Engine::AudioSource>>* GetSources(AudioSpace space) const;
    const AudioGroup* GetClipGroup(SoundClip clip) const;
    const MusicGroup* GetClipGroup(MusicClip clip) const;

    std::map<SoundClip, AudioGroup> _clipGroups;
    std::map<MusicClip, MusicGroup> _musicClipGroups;
    Engine::RoutineHandle _musicRoutine; // the fade last started; never cleared
    bool _musicEnabled = true;           // not read by the logic
};

} // namespace GAME::Audio

// Groups of interchangeable recordings for one sound effect or one music track.
#pragma once

#include <memory>
#include <vector>

#include "GAME/Scripts/Audio/SoundClip.h"

namespace Engine {
class AudioClip;
}

namespace GAME::Audio {

using AudioClipRef = std::shared_ptr<const Engine::AudioClip>;

struct AudioGroup {
    SoundClip clipType = SoundClip::Click1;
    std::vector<AudioClipRef> clips; // one is picked at random per play; an empty slot plays nothing
    float volume = 1.0f;             // base volume of the group, expected within 0..1
};

struct MusicGroup {
    MusicClip clipType = MusicClip::Main;
    std::vector<AudioClipRef> clips; // at least one
    float volume = 1.0f;
};

} // namespace GAME::Audio

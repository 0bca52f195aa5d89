// The game's sounds and music, synthesised at start-up so the game needs no recordings.
#pragma once

#include <vector>

#include "GAME/Scripts/Audio/AudioGroup.h"

namespace Engine {
class GameObject;
}
namespace GAME::Audio {
class AudioManager;
}

namespace GAME::Scenes {

// One group per sound effect, each with a few variants; made once per process.
const std::vector<Audio::AudioGroup>& GameSoundGroups();
// One group per music track; made once per process.
const std::vector<Audio::MusicGroup>& GameMusicGroups();
// An AudioManager on `object` with `longSources` long sources besides the quick one, a music
// source, and every group.
Audio::AudioManager& AddAudioManager(Engine::GameObject& object, int longSources = 7);

} // namespace GAME::Scenes

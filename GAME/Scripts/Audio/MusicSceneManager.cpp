// The scene's music.
#include "GAME/Scripts/Audio/MusicSceneManager.h"

#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneManager.h"
#include "GAME/Scripts/Audio/AudioManager.h"

namespace GAME::Audio {

// Chooses the scene's opening track by build index and hands it to the audio manager, which fades
// out whatever was playing.
void MusicSceneManager::Start() {
    const bool startup = Engine::SceneManager::GetActiveScene().buildIndex() == 0;
    _audioManager->PlayMusic(startup ? MusicClip::Main : MusicClip::MiniGame);
}

} // namespace GAME::Audio

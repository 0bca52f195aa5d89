// The lose pop-up's button.
#include "GAME/Scripts/UI/ButtonUIManager.h"

#include "Engine/Core/SceneManager.h"
#include "GAME/Scripts/Player/PlayerArmyManager.h"
#include "GAME/Scripts/Waves/WaveManager.h"

namespace GAME::UI {

// Both resets are made through this scene's managers before the load is requested, so the menu is
// asked for after them.
void ButtonUIManager::LoseBackToMenu() {
    _playerArmyManager->DeleteSaves();
    _waveManager->ResetWave();
    Engine::SceneManager::LoadScene(Waves::WaveManager::kMenuScene);
}

} // namespace GAME::UI

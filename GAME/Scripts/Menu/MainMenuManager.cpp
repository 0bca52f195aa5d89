// The menu's buttons.
#include "GAME/Scripts/Menu/MainMenuManager.h"

#include <stdexcept>

#include "Engine/Core/SceneManager.h"
#include "GAME/Scripts/Audio/AudioManager.h"
#include "GAME/Scripts/Menu/MenuPopupManager.h"
#include "GAME/Scripts/Units/UnitData.h"
#include "GAME/Scripts/Units/UnitUpgradeManagerView.h"

namespace GAME::Menu {

using Audio::AudioManager;
using Audio::SoundClip;

// Answers the menu's buttons by switching the screen through the popup manager and playing a
// sound. StartBattle also starts a routine that waits and then loads the battle scene, so the
// loading screen is requested before the wait begins. The hero button has no screen of its own: it
// opens the unit upgrade screen and fills it with the Hero's definition.
void MainMenuManager::StartBattle() {
    _menuPopupManager->ShowPopup(MenuPopupType::LoadingScreen);
    _audioManager->PlayQuickSound(SoundClip::StartBattle, AudioManager::AudioSpace::General);
    StartRoutine(LoadBattleSceneDelay());
}

Engine::Routine MainMenuManager::LoadBattleSceneDelay() {
    // The wait suspends this routine alone, so frames go on and the loading screen can be drawn.
    co_await Engine::WaitForSeconds{kBattleLoadDelay};
    Engine::SceneManager::LoadScene(kBattleScene);
}

void MainMenuManager::MapButton() {
    _menuPopupManager->ShowPopup(MenuPopupType::MainScreen);
    _audioManager->PlayQuickSound(SoundClip::Click1, AudioManager::AudioSpace::General);
}

void MainMenuManager::WarriorsButton() {
    _menuPopupManager->ShowPopup(MenuPopupType::WarriorsListScreen);
    _audioManager->PlayQuickSound(SoundClip::Click1, AudioManager::AudioSpace::General);
}

void MainMenuManager::HeroButton() {
    _menuPopupManager->ShowPopup(MenuPopupType::WarriorScreen);
    const auto* hero = _playerUnitData->GetUnitDefinition(GAME::Units::UnitType::Hero);
    // The pointer is dereferenced next, so a missing Hero has to stop here; the upgrade screen is
    // already open by then.
    if (!hero) throw std::logic_error("the player's unit catalogue has no Hero");
    _unitUpgradeManagerView->Show(*hero);
    _audioManager->PlayQuickSound(SoundClip::Click1, AudioManager::AudioSpace::General);
}

} // namespace GAME::Menu

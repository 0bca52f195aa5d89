// Showing and hiding the puzzle.
#include "GAME/Scripts/MovePinMiniGame/MiniGameSwitcher.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "GAME/Scripts/Basic/SaveKeyStrings.h"

namespace GAME::MovePinMiniGame {

// Swaps the battle view and the puzzle by toggling objects and the battle camera's layer mask.
// Start tests only that the saved key exists, not its value; without it, nothing is switched until
// SwitchMiniGame is called.
void MiniGameSwitcher::Start() {
    if (Engine::PlayerPrefs::HasKey(Basic::SaveKeyStrings::DIALOGUE_FINISH)) StartRoutine(SwitchOnLater());
}

Engine::Routine MiniGameSwitcher::SwitchOnLater() {
    co_await Engine::WaitForSeconds{kShowDelay};
    SwitchMiniGame(true);
}

void MiniGameSwitcher::SwitchMiniGame(bool enableMiniGame) {
    if (Engine::GameObject* wrapper = miniGameWrapper.get()) wrapper->SetActive(enableMiniGame);
    // A mask of 0 draws no layer while the camera itself stays enabled; kBattleLayers sets bits 0
    // to 30.
    if (Engine::Camera* camera = mainGameCamera.get()) camera->cullingMask = enableMiniGame ? 0 : kBattleLayers;
    if (Engine::GameObject* canvas = miniGameCanvas.get()) canvas->SetActive(enableMiniGame);
}

} // namespace GAME::MovePinMiniGame

// The back key on pop-ups.
#include "GAME/Scenes/BackKey.h"

#include "Engine/Input/Input.h"
#include "Engine/UI/Button.h"

namespace GAME::Scenes {

void BackKey::Update() {
    if (!Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) return;
    // Press clicks only what a player could: an active, interactable button.
    if (Engine::Button* b = button.get()) (void)b->Press();
}

} // namespace GAME::Scenes

// Frame rate and back key.
#include "Tessera/Scripts/Basic/GameManager.h"

#include "Engine/Core/Application.h"
#include "Engine/Input/Input.h"
#include "Tessera/Scripts/UI/PopUpBase.h"

namespace Tessera::Basic {

void GameManager::Awake() { Engine::Application::SetTargetFrameRate(targetFrameRate); }

void GameManager::Update() {
    if (!Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) return;
    if (UI::PopUpBase* top = UI::PopUpBase::GetLastOpenedPopUp()) {
        top->Hide();
        return;
    }
    Engine::Application::Quit();
}

} // namespace Tessera::Basic

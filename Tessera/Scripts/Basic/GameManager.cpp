// Frame rate.
#include "Tessera/Scripts/Basic/GameManager.h"

#include "Engine/Core/Application.h"

namespace Tessera::Basic {

// Passes the frame rate set on the component to the engine.
void GameManager::Awake() { Engine::Application::SetTargetFrameRate(targetFrameRate); }

} // namespace Tessera::Basic

// The timed hide.
#include "GAME/Scenes/HideAfter.h"

#include "Engine/Core/GameObject.h"

namespace GAME::Scenes {

// Starts a routine that waits and then deactivates the target, if it still exists.
void HideAfter::Start() {
    // The routine outlives this call, so the lambda captures nothing and takes its values as
    // parameters, which the coroutine keeps.
    auto hide = [](Engine::Handle<Engine::GameObject> object, float wait) -> Engine::Routine {
        co_await Engine::WaitForSeconds{wait};
        if (Engine::GameObject* shown = object.get()) shown->SetActive(false);
    };
    StartRoutine(hide(target, seconds));
}

} // namespace GAME::Scenes

// Build index 0 and the scene registry.
#include "Engine/Core/Runtime.h"
#include "GAME/Scenes/Scenes.h"
#include "GAME/Scenes/StartupSplash.h"
#include "Tessera/Scripts/ComponentInjection/PersistentComponentContainer.h"

namespace GAME::Scenes {

void StartupSplash::Start() {
    Engine::Runtime& rt = runtime();
    if (!rt.HasScene(nextScene)) return; // nothing to hand over to
    auto load = [](Engine::Runtime& runtime, float seconds, int scene) -> Engine::Routine {
        co_await Engine::WaitForSeconds{seconds};
        runtime.LoadScene(scene);
    };
    StartRoutine(load(rt, secondsShown, nextScene));
}

void BuildStartupScene(Engine::Scene& scene) {
    Engine::GameObject& services = scene.CreateObject("PersistentServices");
    services.AddComponent<Tessera::ComponentInjection::PersistentComponentContainer>();
    scene.CreateObject("Splash").AddComponent<StartupSplash>();
}

void RegisterScenes(Engine::Runtime& runtime) { runtime.RegisterScene(kStartupScene, "Startup", BuildStartupScene); }

} // namespace GAME::Scenes

// Build index 0 and the scene registry.
#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/UIFactory.h"
#include "GAME/Scenes/BattleMaps.h"
#include "GAME/Scenes/BattleScene.h"
#include "GAME/Scenes/DialogueView.h"
#include "GAME/Scenes/GameSounds.h"
#include "GAME/Scenes/LevelCatalog.h"
#include "GAME/Scenes/MovePinBoards.h"
#include "GAME/Scenes/Scenes.h"
#include "GAME/Scenes/ScreenParts.h"
#include "GAME/Scenes/UnitCatalog.h"
#include "GAME/Scenes/StartupSplash.h"
#include "GAME/Scripts/Audio/MusicSceneManager.h"
#include "GAME/Scripts/Waves/WaveManager.h"
#include "Tessera/Scripts/Basic/GameManager.h"
#include "Tessera/Scripts/ComponentInjection/PersistentComponentContainer.h"
#include "Tessera/Scripts/ComponentInjection/SceneComponentContainer.h"

namespace GAME::Scenes {

// Registers the start-up, menu and battle scenes under their indices, and builds the first of
// them: services that persist, a camera, the managers and a splash canvas. Once the scene starts,
// the splash component waits its time in a coroutine and then asks the runtime for the next scene.
// That hand-over and the splash's text both depend on what is registered by then, so
// RegisterScenes() has to run before the start-up scene is built.
static_assert(kMenuScene == Waves::WaveManager::kMenuScene && kBattleScene == Waves::WaveManager::kBattleScene,
              "the waves load the scenes the registry builds");

void StartupSplash::Start() {
    Engine::Runtime& rt = runtime();
    if (!rt.HasScene(nextScene)) return; // nothing to hand over to
    // The lambda captures nothing and takes its values as parameters: parameters are copied into
    // the coroutine's frame, while captures would stay in the closure, which is gone once Start()
    // returns.
    auto load = [](Engine::Runtime& runtime, float seconds, int scene) -> Engine::Routine {
        co_await Engine::WaitForSeconds{seconds};
        runtime.LoadScene(scene);
    };
    StartRoutine(load(rt, secondsShown, nextScene));
}

void BuildStartupScene(Engine::Scene& scene) {
    Engine::GameObject& services = scene.CreateObject("PersistentServices");
    services.AddComponent<Tessera::ComponentInjection::PersistentComponentContainer>();

    Engine::Camera& camera = ScreenParts::ScreenCamera(scene);

    Engine::GameObject& root = scene.CreateObject("Services");
    root.AddComponent<Tessera::ComponentInjection::SceneComponentContainer>();
    AddAudioManager(Engine::GameObject::Create("AudioManager", &root.transform()), 1);
    // The game manager keeps the address of the camera made above, so the camera has to be created
    // first.
    Engine::GameObject::Create("GameManager", &root.transform()).AddComponent<Tessera::Basic::GameManager>().mainCamera = &camera;
    Engine::GameObject::Create("MusicSceneManager", &root.transform()).AddComponent<Audio::MusicSceneManager>();

    Engine::Canvas& canvas = Engine::UIFactory::CreateCanvas("Splash Canvas");
    Engine::UIFactory::CreateText("Title", canvas.transform(), "<b>Skirmish</b>", {0, 160}, {1000, 160}, 110);
    // Without a registered menu the text promises a later campaign instead of announcing a load.
    const bool menuReady = scene.runtime().HasScene(kMenuScene);
    Engine::UIFactory::CreateText("Line", canvas.transform(),
                                  menuReady ? "Gathering the army..." : "The campaign is on its way.\nMeanwhile: skirmish demo battle",
                                  {0, -40}, {1000, 200}, 40, Engine::Color::FromBytes(200, 210, 230));
    scene.CreateObject("Splash").AddComponent<StartupSplash>();
}

// The results are dropped because only the loading matters. GameUnitKinds(), for one, parses and
// checks its data on the first call, so a bad entry throws here instead of in the middle of a
// scene.
void CheckGameData() {
    (void)GameUnitKinds();
    (void)GameMaps();
    (void)GameLevels();
    (void)GamePinBoards();
    (void)GameDialogueLines();
}

void RegisterScenes(Engine::Runtime& runtime) {
    runtime.RegisterScene(kStartupScene, "Startup", BuildStartupScene);
    runtime.RegisterScene(kMenuScene, "Menu", BuildMenuScene);
    runtime.RegisterScene(kBattleScene, "Battle", BuildBattleScene);
}

} // namespace GAME::Scenes

// Build index 1 until the menu scene is built: where the campaign stands, and a button back to
// the battle.
#include <algorithm>
#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneManager.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/UIFactory.h"
#include "GAME/Scenes/Scenes.h"
#include "GAME/Scripts/Basic/SaveKeyStrings.h"

namespace GAME::Scenes {

// Builds one screen with a camera, a canvas, three texts and a button that loads the battle scene.
// The saved progress is read once, during the build, so the texts show what was stored when the
// scene was made and do not follow later changes.
void BuildMenuPlaceholder(Engine::Scene& scene) {
    using namespace Engine;
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.orthographic = true;
    camera.backgroundColor = Color::FromBytes(24, 32, 48);
    Canvas& canvas = UIFactory::CreateCanvas("Menu Canvas");
    // Levels count from 1: a missing entry reads as 1, and a stored 0 or less is raised to it.
    const int level = std::max(1, PlayerPrefs::GetInt(Basic::SaveKeyStrings::PLAYER_LEVEL, 1));
    // The stored index counts from 0, the text from 1: no entry shows as wave 1, a stored 2 as
    // wave 3.
    const int wave = PlayerPrefs::GetInt(Basic::SaveKeyStrings::CURRENT_WAVE_INDEX, 0) + 1;
    UIFactory::CreateText("Title", canvas.transform(), "<b>Skirmish</b>", {0, 420}, {1000, 160}, 110);
    UIFactory::CreateText("Progress", canvas.transform(), "Level " + std::to_string(level) + ", wave " + std::to_string(wave),
                          {0, 220}, {1000, 100}, 60, Color::FromBytes(255, 204, 64));
    UIFactory::CreateText("Line", canvas.transform(), "The chapter map and the unit upgrades\nare on their way.", {0, 60},
                          {1000, 160}, 40, Color::FromBytes(200, 210, 230));
    Button& play = UIFactory::CreateButton("BattleButton", canvas.transform(), "<b>To battle</b>", {0, -200}, {520, 150},
                                           Color::FromBytes(214, 62, 50));
    // The listener captures nothing, so it depends on no object of this scene.
    play.onClick.AddListener([] { SceneManager::LoadScene(kBattleScene); });
}

} // namespace GAME::Scenes

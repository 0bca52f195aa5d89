// The game's scenes by build index, built in code.
#pragma once

namespace Engine {
class Runtime;
class Scene;
} // namespace Engine

namespace GAME::Scenes {

inline constexpr int kStartupScene = 0;
inline constexpr int kMenuScene = 1;
inline constexpr int kBattleScene = 2;

// Reads and checks every data asset of the game; throws DataError naming the file, the entry and
// the field of the first bad value.
void CheckGameData();

// Registers every scene of the game with the runtime.
void RegisterScenes(Engine::Runtime& runtime);

// Build index 0: the services that live for the whole run, under the persistent container,
// and a short splash that hands over to the menu.
void BuildStartupScene(Engine::Scene& scene);

// Build index 1 for now: a stand-in for the menu scene that shows the campaign's level and
// wave and leads back to the battle.
void BuildMenuPlaceholder(Engine::Scene& scene);

} // namespace GAME::Scenes

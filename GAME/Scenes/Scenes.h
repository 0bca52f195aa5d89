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

// Build index 0: the persistent container, the scene's music and game manager, and a short splash
// that hands over to the menu.
void BuildStartupScene(Engine::Scene& scene);

// Build index 1: the chapter map with the start of the battle, the warriors list and the upgrade
// screen, over the player's level, currencies and unit progress as stored.
void BuildMenuScene(Engine::Scene& scene);

} // namespace GAME::Scenes

// Build index 2: the battle scene, one visit of the battlefield for one wave of a level.
#pragma once

namespace Engine {
class Scene;
}

namespace GAME::Scenes {

inline constexpr int kEnemySpawnPoints = 20; // the most enemies a wave may field: 4 rows of 5
inline constexpr int kPlayerPositions = 12;  // battle positions (and start points): 3 rows of 4

// The field with its spawn points, the services under the scene container (wallet, player
// data, level, waves, both armies, battle controller, pop-ups, shop, the coin puzzle), the top
// bar, the pop-ups and the shop, the coin puzzle, the story dialogue and the lights. The wave's
// map and the puzzle's board are placed when the scene starts.
void BuildBattleScene(Engine::Scene& scene);

} // namespace GAME::Scenes

// The pieces of a battlefield scene built in code: its camera, a map with ground and
// obstacles, the floating-text templates, and the battle services under the scene container.
#pragma once

#include <cstdint>
#include <functional>

#include "Engine/Core/Handle.h"
#include "Engine/Core/Template.h"
#include "Engine/Math/Vector3.h"

namespace Engine {
class Camera;
class GameObject;
class NavMeshSurface;
class Scene;
} // namespace Engine
namespace GAME::Audio {
class AudioManager;
}
namespace GAME::Enemies {
class EnemyArmyManager;
}
namespace GAME::Player {
class PlayerArmyManager;
}
namespace GAME::Scripts::Player {
class PlayerSpawnPoints;
}
namespace GAME::Scripts::Units {
class PlayerUnitData;
class EnemyUnitData;
} // namespace GAME::Scripts::Units
namespace GAME::UI {
class BattleTextManager;
}
namespace GAME::Units {
class UnitProgressManager;
}

namespace GAME::Scenes {

class CameraFraming;

// A rectangular field on the XZ plane around the origin, with box obstacles placed at random
// (repeatably, from the seed) away from the two armies' ends (-z for the player, +z the enemy).
struct BattleMapDef {
    float width = 30.0f;  // x extent, world units
    float depth = 40.0f;  // z extent, world units
    int obstacles = 6;
    uint32_t seed = 1;
};
Engine::TemplateRef MakeBattleMap(const BattleMapDef& map);

// The battle services of a scene, built by BuildBattleServices.
struct BattleServices {
    Engine::Handle<Engine::GameObject> root; // the "Services" object, with the scene container
    Engine::Handle<Engine::Camera> camera;
    Engine::Handle<CameraFraming> framing;     // on the camera: frames the units still standing
    Engine::Handle<Engine::NavMeshSurface> navMeshSurface;
    Engine::Handle<Audio::AudioManager> audioManager;
    Engine::Handle<UI::BattleTextManager> battleTextManager;
    Engine::Handle<Player::PlayerArmyManager> playerArmy;
    Engine::Handle<Enemies::EnemyArmyManager> enemyArmy;
    Engine::Handle<Scripts::Units::PlayerUnitData> playerUnitData;
    Engine::Handle<Scripts::Units::EnemyUnitData> enemyUnitData;
    Engine::Handle<Units::UnitProgressManager> unitProgress;
};

// A camera over the field (tagged "MainCamera") that frames the units, an overlay canvas for the floating texts, and
// one "Services" object with the scene container, the sound manager, the floating texts, both
// rosters, both catalogues (every kind of the game data) and the unit progress. The navigation
// surface collects the whole scene. `first` adds services under the root before the others, so
// that they wake and start first (the level that places the map before units walk on it).
BattleServices BuildBattleServices(Engine::Scene& scene, const BattleMapDef& map,
                                   const std::function<void(Engine::GameObject& root)>& first = {});

// `count` points in rows of `perRow`, `spacing` apart, centred on `centre`, under a new
// PlayerSpawnPoints object, and the hero's point in front of the rows (toward +z).
Scripts::Player::PlayerSpawnPoints& MakeSpawnPoints(Engine::Scene& scene, const char* name, Engine::Vector3 centre,
                                                    int count, int perRow, float spacing);

} // namespace GAME::Scenes

// The arcade demo's world, built in code: ground, walls and ledges (a gate in the east wall to
// a plot beyond), the buildings of two factions with their health bars, coins and a gem to pick
// up, trigger zones, the player character under the follow camera, the services and the
// screen's panels. What it made is returned, so that further pieces can be added to the same
// scene (their parts go in ArcadeWorld::kit).
#pragma once

#include <string>
#include <vector>

#include "Engine/Core/Handle.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"

namespace Engine {
class Camera;
class Canvas;
class GameObject;
class RectTransform;
class Scene;
class Text;
class Transform;
} // namespace Engine
namespace GAME::Basic {
class Wallet;
}
namespace GAME::Core::Camera {
class CameraScript;
}
namespace GAME::Player {
class CharacterMechanics;
}
namespace GAME::Scripts::Buildings {
class MineBuilding;
class WarriorBuilding;
} // namespace GAME::Scripts::Buildings
namespace GAME::Scripts::Factions {
class FactionController;
}
namespace Tessera::UI {
class ConfirmationSliderUI;
class HealthBarUI;
} // namespace Tessera::UI
namespace Tessera::Achievements {
class AchievementManager;
class EarnMission;
class MissionManager;
class TreasureMission;
} // namespace Tessera::Achievements
namespace Tessera::AdaptiveEnvironment {
class DropFromSkyEnvironmentActivator;
}
namespace Tessera::IdleArcade {
class ArcadeCompass;
}
namespace Tessera::Indicator {
class SerialIndicator;
class SimpleSegmentIndicator;
} // namespace Tessera::Indicator

namespace GAME::Scenes {

class ArcadeLog;
class ArcadeTutorial;
class ArcadeWallet;
class ArcadeZone;
class BuyAreaPad;
class CrateStack;
class CrateYard;
class LoadCratesPad;
class MissionRewards;
class ObjectiveCompass;
class PressCounter;
class TreasureHunt;
class TreasureStars;
class WorkshopRoof;

// The map's own axes are turned kMapTurn degrees about the world's up, the turn the character
// gives the stick, so that pushing the stick up walks up the screen and the map lies square on
// it. Map points are (x, z) in these axes.
struct ArcadeWorldDef {
    static constexpr float kMapTurn = 17.0f;
    float halfWidth = 10.0f;       // map x extent from the centre, world units
    float halfDepth = 15.0f;       // map z extent from the centre
    float wallHeight = 1.2f;       // higher than the character's step
    int recruitPrice = 10;         // gold a warrior of the player's barracks costs
    int rivalRecruitPrice = 15;    // gold the computer's barracks spends per warrior
    int captureHealth = 60;        // health of the computer's mine that the player can take
    int captureDamage = 10;        // health lost per half second while the character stands by it
    int coinsToCollect = 3;        // the tutorial's coin goal
    int goldToEarn = 20;           // the tutorial's gold goal
    // The gate in the east wall, to the workshop's plot: its centre z and its width, map units.
    static constexpr float kGateZ = -10.5f;
    static constexpr float kGateWidth = 3.0f;
};

// Faction colours by team number.
[[nodiscard]] Engine::Color FactionColor(int teamID);
[[nodiscard]] std::string FactionName(int teamID);
// "1 warrior", "2 warriors".
[[nodiscard]] std::string Count(int n, const char* one, const char* many);

// What the idle-arcade pieces add to the world (ArcadeKit.h); empty where a piece did not run.
struct ArcadeKitParts {
    Engine::Handle<ArcadeLog> log;                                   // the pieces' news
    Engine::Handle<Tessera::IdleArcade::ArcadeCompass> compass;      // on the character
    Engine::Handle<ObjectiveCompass> objective;                      // what the compass points at
    Engine::Handle<BuyAreaPad> buyPad;
    Engine::Handle<Tessera::AdaptiveEnvironment::DropFromSkyEnvironmentActivator> workshop; // the plot behind the gate
    Engine::Handle<WorkshopRoof> roof;
    Engine::Handle<Engine::Transform> plot;                          // parent of the plot's objects
    Engine::Handle<CrateStack> stack;                                // on the character
    Engine::Handle<CrateYard> yard;
    Engine::Handle<LoadCratesPad> loadPad;
    Engine::Handle<PressCounter> press;
    Engine::Handle<Tessera::Achievements::AchievementManager> book;
    Engine::Handle<TreasureHunt> hunt;
    Engine::Handle<Tessera::Achievements::MissionManager> missions;
    Engine::Handle<Tessera::Achievements::EarnMission> earn;
    Engine::Handle<Tessera::Achievements::TreasureMission> daily;
    Engine::Handle<MissionRewards> rewards;
    Engine::Handle<Tessera::Indicator::SimpleSegmentIndicator> stackPips; // the stack, on the screen
    Engine::Handle<Tessera::Indicator::SerialIndicator> yardGauge;        // the yard's layers, by the yard
    Engine::Handle<TreasureStars> stars;                                  // treasures found, on the screen
};

struct ArcadeWorld {
    ArcadeWorldDef def;
    Engine::Handle<Engine::Transform> map;         // the level root (see ArcadeWorldDef)
    Engine::Handle<Engine::GameObject> services;   // under the scene container: components here are services
    Engine::Handle<Engine::Canvas> hud;            // the overlay canvas, 1080 × 1920 reference units
    Engine::Handle<Engine::Camera> camera;
    Engine::Handle<Core::Camera::CameraScript> follow;
    Engine::Handle<Player::CharacterMechanics> player;
    Engine::Handle<Scripts::Factions::FactionController> blue, red;
    std::vector<Engine::Handle<Scripts::Buildings::MineBuilding>> mines;
    Engine::Handle<Scripts::Buildings::MineBuilding> firstMine;   // the player's mine the tutorial starts at
    Engine::Handle<Scripts::Buildings::MineBuilding> contestedMine; // the computer's mine that can be taken
    Engine::Handle<Scripts::Buildings::WarriorBuilding> blueBarracks, redBarracks;
    Engine::Handle<ArcadeWallet> wallet;            // coins and gems
    Engine::Handle<Basic::Wallet> gold;             // the game's wallet: its soft currency is the gold
    Engine::Handle<ArcadeTutorial> tutorial;
    Engine::Handle<ArcadeZone> mineZone, barracksZone, captureZone;
    Engine::Handle<Engine::GameObject> recruitPopup;
    Engine::Handle<Tessera::UI::ConfirmationSliderUI> recruitSlider;
    Engine::Handle<Engine::RectTransform> sliderKnob;
    Engine::Handle<Engine::Text> message;          // a line under the tutorial for short news
    Engine::Handle<Engine::GameObject> eastGate;   // the part of the east wall in front of the workshop's plot
    ArcadeKitParts kit;

    // The world position of a map point at height y.
    [[nodiscard]] Engine::Vector3 MapPoint(float x, float z, float y = 0.0f) const;
};

// Builds the world into the scene being loaded; call it from a scene builder.
ArcadeWorld BuildArcadeWorld(Engine::Scene& scene, const ArcadeWorldDef& def = {});

} // namespace GAME::Scenes

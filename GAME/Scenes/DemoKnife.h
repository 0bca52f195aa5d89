// The knife demo: the knife wheel on its own, played with taps (or Space) or thrown by the demo
// on a seeded rhythm, with a line per throw.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"

namespace Engine {
class Animator;
class Runtime;
class Scene;
class TextMesh;
class Transform;
} // namespace Engine
namespace GAME::KnifeMiniGame {
class MiniGameManager;
class PlayerEntityController;
} // namespace GAME::KnifeMiniGame
namespace GAME::KnifeMiniGame::SectorSystem {
class SectorItem;
}

namespace GAME::Scenes {

struct DemoKnifeDef {
    // One sector per reward, counter-clockwise from the one at the bottom at the start; 2..12.
    std::vector<int> rewards = {3, 1, 5, 0, 2, 8};
    float turnSeconds = 6.0f;    // game seconds per turn of the wheel, > 0
    int throws = 0;              // thrown by the demo, which then quits; 0: the player throws
    std::FILE* report = stdout;  // where the lines go; null: nowhere
};

// The wheel turns clockwise in this animator state, one turn per DemoKnifeDef::turnSeconds.
inline constexpr const char* kWheelTurnState = "Turn";

// The pieces of a knife scene that its driver and tests reach for.
struct KnifeScene {
    Engine::Handle<KnifeMiniGame::MiniGameManager> manager;
    Engine::Handle<KnifeMiniGame::PlayerEntityController> controller;
    Engine::Handle<Engine::Animator> wheel;
    std::vector<Engine::Handle<KnifeMiniGame::SectorSystem::SectorItem>> sectors; // in reward order
};

// The wheel's normalised time in its turn at which sector `sector` of `sectors` has its middle at
// the bottom, in the knife's path; half a sector later a peg between two sectors is there.
float WheelTimeWithSectorAtBottom(float sector, int sectors);

// The mark of the money template: a money object goes `lifetime` seconds after it appears.
class DroppedMoney : public Engine::Behaviour {
public:
    float lifetime = 8.0f;

protected:
    void Start() override;
};

// Builds the wheel (sectors with doors and reward labels, pegs between them), the knife, the
// money, the floor and the camera, and the two knife services under the scene container.
// Throws std::invalid_argument for a reward count outside 2..12 or a turn that is not positive.
KnifeScene BuildKnifeScene(Engine::Scene& scene, const DemoKnifeDef& settings);

// Reports every throw (by the player or by itself): the sector hit and the money dropped, or a
// miss. With settings.throws it taps on a seeded rhythm and quits after the last throw.
class DemoKnife : public Engine::Behaviour {
public:
    DemoKnifeDef settings;
    KnifeScene knife;
    Engine::Handle<Engine::TextMesh> moneyLabel; // "Money dropped: N"

    [[nodiscard]] int thrown() const { return _thrown; }
    [[nodiscard]] int hits() const { return _hits; }
    [[nodiscard]] int moneyDropped() const { return _money; }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Routine Throw();
    // Notes a throw that the controller has made since the last call.
    void Track();
    void OnMoney(const Engine::Transform* spawnPoint, int made);
    void Report(const std::string& line);

    Engine::Handle<Engine::Object> _flying; // the knife of the throw being followed
    bool _pending = false;                  // a throw whose outcome is not known yet
    double _throwTime = 0.0;
    int _thrown = 0, _hits = 0, _money = 0;
};

// Registers the demo as build index 0.
void RegisterDemoKnife(Engine::Runtime& runtime, DemoKnifeDef settings);

} // namespace GAME::Scenes

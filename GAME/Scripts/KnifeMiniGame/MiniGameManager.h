// The wheel of the knife mini-game: stops it on a hit, drops the hit sector's money and turns it
// again 3 s later with a new knife.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Template.h"
#include "Engine/Events/Event.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace Engine {
class Animator;
class Transform;
} // namespace Engine

namespace GAME::KnifeMiniGame {

class PlayerEntityController;

class MiniGameManager : public Engine::Behaviour {
public:
    static constexpr float kStopSeconds = 3.0f;   // game time the wheel stands still after a hit
    static constexpr float kSpreadX = 0.1f;       // money lands within ± this of the spawn point, units
    static constexpr float kSpreadY = 0.2f;

    Engine::TemplateRef moneyPrefab;              // one money object
    Engine::Handle<Engine::Transform> moneySpawn; // used when a sector passes no spawn point of its own
    // Turns the wheel: playback speed 0 stops it where it is, 1 runs it.
    Engine::Handle<Engine::Animator> circleAnimator;

    // Raised after the money of a hit is created, with the spawn point used (null when there
    // was none) and the number of money objects made. The game pays nothing by itself; a scene
    // may count or pay through this.
    Engine::Event<const Engine::Transform*, int> OnSpawnMoney;

    // Stops the wheel, drops `num` money objects around the spawn point (or around moneySpawn
    // when it is null), and starts the wheel again 3 s later with a new knife.
    void SpawnMoney(Engine::Transform* spawnPoint, int num);

private:
    Engine::Routine TurnAgain();

    Tessera::ComponentInjection::ComponentInject<PlayerEntityController> _playerEntityController;
};

} // namespace GAME::KnifeMiniGame

// The knife in hand: places a knife, throws it on a tap, and takes away a knife that missed.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Template.h"

namespace Engine {
class Rigidbody2D;
class Transform;
} // namespace Engine

namespace GAME::KnifeMiniGame {

// A knife is ready (placed, kinematic), then flying from the throw until a sector takes it or
// the throw routine takes it away 3 s after the throw; taps in between are ignored.
class PlayerEntityController : public Engine::Behaviour {
public:
    static constexpr float kThrowImpulse = 10.0f; // mass × units/s, straight up in the world
    static constexpr float kMissSeconds = 3.0f;   // game time from a throw to the removal of a knife that missed

    Engine::Handle<Engine::Transform> spawnPlayerObjectPoint; // where a new knife is placed
    // The knife: a 2D rigid body on its root, kinematic until thrown, its collider's object
    // tagged "PlayerObjectMiniGame".
    Engine::TemplateRef playerRigidbody2DPrefab;

    // Places a new knife at the spawn point, ready to be thrown.
    void SpawnNewPlayerObject();

    // True from a throw until the next knife is placed.
    [[nodiscard]] bool isUsed() const { return _isUsed; }
    // The current knife's body; empty once a sector or the throw routine has taken it.
    [[nodiscard]] Engine::Rigidbody2D* playerObjectRigidbody() const { return _playerObjectRigidbody.get(); }

protected:
    void Start() override { SpawnNewPlayerObject(); }
    void Update() override;

private:
    Engine::Routine TakeAwayIfMissed(Engine::Handle<Engine::Rigidbody2D> knife);

    Engine::Handle<Engine::Rigidbody2D> _playerObjectRigidbody;
    bool _isUsed = false;
};

} // namespace GAME::KnifeMiniGame

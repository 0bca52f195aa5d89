// Placing, throwing and taking away the knife.
#include "GAME/Scripts/KnifeMiniGame/PlayerEntityController.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics2D/Rigidbody2D.h"

namespace GAME::KnifeMiniGame {

namespace {

// A knife that a sector has taken is being destroyed for the rest of its frame: it no longer counts.
bool Present(const Engine::Handle<Engine::Rigidbody2D>& knife) {
    return knife && !knife->gameObject().isDestroyRequested();
}

} // namespace

void PlayerEntityController::SpawnNewPlayerObject() {
    _isUsed = false;
    const Engine::Transform& point = *spawnPlayerObjectPoint;
    _playerObjectRigidbody = &Engine::Instantiate<Engine::Rigidbody2D>(playerRigidbody2DPrefab, point.position(), point.rotation());
}

void PlayerEntityController::Update() {
    if (_isUsed || !Engine::Input::GetMouseButtonDown(0)) return;
    Engine::Rigidbody2D* knife = _playerObjectRigidbody.get();
    if (!knife) return; // no knife in hand (its template failed): nothing to throw
    _isUsed = true;
    knife->SetIsKinematic(false);
    knife->AddForce(Engine::Vector2::up() * kThrowImpulse, Engine::ForceMode2D::Impulse);
    StartRoutine(TakeAwayIfMissed(_playerObjectRigidbody));
}

Engine::Routine PlayerEntityController::TakeAwayIfMissed(Engine::Handle<Engine::Rigidbody2D> knife) {
    co_await Engine::WaitForSeconds{kMissSeconds};
    // A sector that took the knife places the next one itself, 3 s after the hit.
    if (!Present(knife)) co_return;
    Engine::Destroy(knife->gameObject());
    SpawnNewPlayerObject();
}

} // namespace GAME::KnifeMiniGame

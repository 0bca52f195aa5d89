// Zones that sense the player character.
#include "GAME/Scenes/ArcadeZone.h"

#include "Engine/Physics/Collider.h"
#include "GAME/Scripts/Player/CharacterMechanics.h"

namespace GAME::Scenes {

namespace {
bool IsPlayer(const Engine::Collider& other) { return other.GetComponentInParent<Player::CharacterMechanics>() != nullptr; }
} // namespace

void ArcadeZone::OnTriggerEnter(Engine::Collider& other) {
    if (!IsPlayer(other)) return;
    ++_inside;
    _visited = true;
    OnEntered.Invoke();
}

void ArcadeZone::OnTriggerExit(Engine::Collider& other) {
    // Each collider of the character counts by itself: with two inside, the exits step the count
    // 2, 1, 0 and the pop-up closes at 0. An exit at 0 is ignored, so the count never goes
    // negative.
    if (!IsPlayer(other) || _inside == 0) return;
    if (--_inside == 0)
        if (Engine::GameObject* popup = closeOnLeave.get()) popup->SetActive(false);
}

} // namespace GAME::Scenes

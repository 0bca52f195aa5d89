// The arcade compass: targets, and pointing or hiding every frame.
#include "Tessera/Scripts/IdleArcade/ArcadeCompass.h"

namespace Tessera::IdleArcade {

using Engine::Vector3;

// Keeps a target position and a flag, and from them shows, turns or hides an arrow. SetTarget and
// RemoveTarget change that state; LateUpdate reads it each frame. Empty handles are skipped, so a
// target can be stored without an arrow.
void ArcadeCompass::Awake() {
    // A fresh compass has no target at the origin, so it starts hidden.
    SetArrowActive(_targetPosition != Vector3::zero());
}

void ArcadeCompass::SetArrowActive(bool active) {
    if (Engine::Transform* arrow = compassObject.get()) arrow->gameObject().SetActive(active);
}

void ArcadeCompass::SetTarget(Engine::Transform* target) {
    if (target) {
        _targetPosition = target->position();
        _haveTarget = true;
    }
    SetArrowActive(_haveTarget);
}

void ArcadeCompass::SetTarget(Vector3 targetPosition) {
    const Engine::Transform* arrow = compassObject.get();
    // With the arrow at height 2, a target of (4, 9, 6) is stored as (4, 2, 6). The height is not
    // updated if the arrow later rises.
    const float height = arrow ? arrow->position().y : targetPosition.y;
    _targetPosition = Vector3{targetPosition.x, height, targetPosition.z};
    _haveTarget = true;
    SetArrowActive(true);
}

void ArcadeCompass::RemoveTarget() {
    _haveTarget = false;
    SetArrowActive(true);
    // LateUpdate returns early once the flag is cleared, so a part hidden at close range must be
    // shown again here.
    if (Engine::GameObject* visible = visibleObject.get()) visible->SetActive(true);
}

void ArcadeCompass::LateUpdate() {
    if (!_haveTarget) return;
    Engine::Transform* arrow = compassObject.get();
    if (!arrow) return;
    const bool far = Vector3::Distance(arrow->position(), _targetPosition) > showOnDistance;
    if (far) arrow->LookAt(_targetPosition);
    if (Engine::GameObject* visible = visibleObject.get()) visible->SetActive(far);
}

} // namespace Tessera::IdleArcade

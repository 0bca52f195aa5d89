// The pick-by-magnet animation's curve.
#include "Tessera/Scripts/ScriptedAnimation/PickByMagnetScriptedAnimation.h"

#include "Engine/Math/Mathf.h"

namespace Tessera::ScriptedAnimation {

using Engine::Mathf::Clamp01;
using Engine::Vector3;

PickByMagnetScriptedAnimation::PickByMagnetScriptedAnimation(Engine::Transform& targetTransform, Vector3 initialPosition,
                                                             Engine::Quaternion initialRotation)
    : _targetTransform(&targetTransform), _initialPosition(initialPosition), _initialRotation(initialRotation) {}

void PickByMagnetScriptedAnimation::AnimateFrame(float t) {
    Engine::Transform* target = _targetTransform.get();
    // The player keeps sending frames until its time runs out, even if the transform is gone by
    // then; such frames draw nothing.
    if (!target) return;
    // One lerp spans both the stretch and the squash: 1.25 × 0.8 = 1, so the item is half-way at t
    // = 0.4, when it is narrowest, and arrives at t = 0.8, when it is widest.
    target->SetLocalPosition(t < 0.8f ? Vector3::Lerp(_initialPosition, Vector3::zero(), Clamp01(1.25f * t)) : Vector3::zero());
    // Uses t itself, so the turn is still going on while the item settles in place after 0.8.
    target->SetLocalRotation(Engine::Quaternion::Lerp(_initialRotation, Engine::Quaternion::identity(), t));
    target->SetLocalScale(BoxHop::ScaleAt(t));
}

} // namespace Tessera::ScriptedAnimation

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
    if (!target) return;
    Vector3 position = Vector3::zero();
    Vector3 scale;
    if (t < 0.8f) position = Vector3::Lerp(_initialPosition, Vector3::zero(), Clamp01(1.25f * t));
    if (t < 0.4f) {
        scale = Vector3::Lerp(_scaleNormal, _scaleNarrow, Clamp01(2.5f * t));
    } else if (t < 0.8f) {
        scale = Vector3::Lerp(_scaleNarrow, _scaleWide, Clamp01(2.5f * (t - 0.4f)));
    } else {
        scale = Vector3::Lerp(_scaleWide, _scaleNormal, Clamp01(5.0f * (t - 0.8f)));
    }
    target->SetLocalPosition(position);
    target->SetLocalRotation(Engine::Quaternion::Lerp(_initialRotation, Engine::Quaternion::identity(), t));
    target->SetLocalScale(scale);
}

} // namespace Tessera::ScriptedAnimation

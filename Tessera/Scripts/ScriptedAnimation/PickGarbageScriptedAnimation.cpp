// The pick-garbage animation's curve.
#include "Tessera/Scripts/ScriptedAnimation/PickGarbageScriptedAnimation.h"

#include "Engine/Math/Mathf.h"

namespace Tessera::ScriptedAnimation {

using Engine::Mathf::Clamp01;
using Engine::Quaternion;
using Engine::Vector3;

PickGarbageScriptedAnimation::PickGarbageScriptedAnimation(Engine::Transform& targetTransform, Vector3 initialPosition,
                                                           Quaternion initialRotation)
    : _targetTransform(&targetTransform), _initialPosition(initialPosition), _initialRotation(initialRotation),
      _additionalRotation(Quaternion::Euler(360.0f, 180.0f, 0.0f)) {}

void PickGarbageScriptedAnimation::AnimateFrame(float t) {
    Engine::Transform* target = _targetTransform.get();
    if (!target) return;
    // Both top points share the height 4, so the middle phase is level. A start of (10, 1, 5)
    // gives top1 (6, 4, 3) and top2 (4, 4, 2).
    const Vector3 top1{0.6f * _initialPosition.x, 4.0f, 0.6f * _initialPosition.z};
    const Vector3 top2{0.4f * _initialPosition.x, 4.0f, 0.4f * _initialPosition.z};
    if (t < 0.3f) {
        const float k = Clamp01(3.33f * t);
        target->SetLocalPosition(Vector3::Lerp(_initialPosition, top1, k));
        target->SetLocalScale(Vector3::Lerp(_scaleNormal, _scaleNarrow, k));
    } else if (t < 0.5f) {
        // The scale stays as the last frame below 0.3 left it, so it depends on the frames drawn
        // before and not on t alone.
        target->SetLocalPosition(Vector3::Lerp(top1, top2, Clamp01(5.0f * (t - 0.3f))));
    } else if (t < 0.8f) {
        const float k = Clamp01(3.3f * (t - 0.5f));
        target->SetLocalPosition(Vector3::Lerp(top2, Vector3::zero(), k));
        target->SetLocalScale(Vector3::Lerp(_scaleNarrow, _scaleWide, k));
    } else {
        target->SetLocalPosition(Vector3::zero());
        // At t = 1 the factor is 5 × 0.2 = 1, which leaves a scale of 0.75 on all three axes.
        target->SetLocalScale(Vector3::Lerp(_scaleWide, _scaleNormal * 0.75f, Clamp01(5.0f * (t - 0.8f))));
    }
    // The trailing factor is a half turn. At t = 1 the lerp has reached the same half turn, and
    // two of them make a full one, so the piece ends aligned with its parent. At t = 0 the half
    // turn is already applied on top of the initial rotation.
    target->SetLocalRotation(Quaternion::Lerp(_initialRotation, _additionalRotation, t) * _additionalRotation);
}

} // namespace Tessera::ScriptedAnimation

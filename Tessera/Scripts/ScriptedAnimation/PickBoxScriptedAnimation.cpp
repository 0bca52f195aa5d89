// The pick-box animation's curve.
#include "Tessera/Scripts/ScriptedAnimation/PickBoxScriptedAnimation.h"

#include "Engine/Math/Mathf.h"

namespace Tessera::ScriptedAnimation {

using Engine::Mathf::Clamp01;
using Engine::Vector3;

PickBoxScriptedAnimation::PickBoxScriptedAnimation(Engine::Transform& targetTransform, Vector3 initialPosition,
                                                   Engine::Quaternion initialRotation, float height)
    : _targetTransform(&targetTransform), _initialPosition(initialPosition), _initialRotation(initialRotation), _height(height) {}

void PickBoxScriptedAnimation::AnimateFrame(float t) {
    Engine::Transform* target = _targetTransform.get();
    if (!target) return;
    const Vector3 middle = _initialPosition * 0.5f + target->InverseTransformVector(Vector3{0.0f, _height, 0.0f});
    Vector3 position;
    Vector3 scale;
    if (t < 0.4f) {
        const float k = Clamp01(2.5f * t);
        position = Vector3::Lerp(_initialPosition, middle, k);
        scale = Vector3::Lerp(_scaleNormal, _scaleNarrow, k);
    } else if (t < 0.8f) {
        const float k = Clamp01(2.5f * (t - 0.4f));
        position = Vector3::Lerp(middle, Vector3::zero(), k);
        scale = Vector3::Lerp(_scaleNarrow, _scaleWide, k);
    } else {
        const float k = Clamp01(5.0f * (t - 0.8f));
        position = Vector3::zero();
        scale = Vector3::Lerp(_scaleWide, _scaleNormal, k);
    }
    target->SetLocalPosition(position);
    target->SetLocalRotation(Engine::Quaternion::Lerp(_initialRotation, Engine::Quaternion::identity(), t));
    target->SetLocalScale(scale);
}

} // namespace Tessera::ScriptedAnimation

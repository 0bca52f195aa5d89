// The pick-box animation's curve.
#include "Tessera/Scripts/ScriptedAnimation/PickBoxScriptedAnimation.h"

namespace Tessera::ScriptedAnimation {

using Engine::Vector3;

PickBoxScriptedAnimation::PickBoxScriptedAnimation(Engine::Transform& targetTransform, Vector3 initialPosition,
                                                   Engine::Quaternion initialRotation, float height)
    : _targetTransform(&targetTransform), _initialPosition(initialPosition), _initialRotation(initialRotation), _height(height) {}

// Each frame is built from the stored start pose and t, but the middle point also depends on the
// target's current rotation and scale.
void PickBoxScriptedAnimation::AnimateFrame(float t) {
    Engine::Transform* target = _targetTransform.get();
    if (!target) return;
    // Read before the rotation and scale are written below, so it uses the pose left by the
    // previous frame. With no rotation and a y scale of 1.3, a height of 1 adds 1 / 1.3, about
    // 0.77.
    const Vector3 middle = _initialPosition * 0.5f + target->InverseTransformVector(Vector3{0.0f, _height, 0.0f});
    target->SetLocalPosition(BoxHop::PositionAt(_initialPosition, middle, t));
    target->SetLocalRotation(Engine::Quaternion::Lerp(_initialRotation, Engine::Quaternion::identity(), t));
    target->SetLocalScale(BoxHop::ScaleAt(t));
}

} // namespace Tessera::ScriptedAnimation

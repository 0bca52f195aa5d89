// The put-box animation's curve.
#include "Tessera/Scripts/ScriptedAnimation/PutBoxScriptedAnimation.h"

namespace Tessera::ScriptedAnimation {

using Engine::Vector3;

PutBoxScriptedAnimation::PutBoxScriptedAnimation(Engine::Transform& targetTransform, Vector3 initialPosition,
                                                 Engine::Quaternion initialRotation)
    : _targetTransform(&targetTransform), _initialPosition(initialPosition), _initialRotation(initialRotation) {}

void PutBoxScriptedAnimation::AnimateFrame(float t) {
    Engine::Transform* target = _targetTransform.get();
    if (!target) return;
    // Depends only on the start position, so it is the same in every frame, whatever the target's
    // rotation or scale. The rise of 1 is in the parent's units: a start of (2, 3, 4) gives (1, 4,
    // 2).
    const Vector3 middle{0.5f * _initialPosition.x, _initialPosition.y + 1.0f, 0.5f * _initialPosition.z};
    // The box climbs that one unit by t = 0.4, then drops the whole way to the origin by t = 0.8.
    target->SetLocalPosition(BoxHop::PositionAt(_initialPosition, middle, t));
    target->SetLocalRotation(Engine::Quaternion::Lerp(_initialRotation, Engine::Quaternion::identity(), t));
    target->SetLocalScale(BoxHop::ScaleAt(t));
}

} // namespace Tessera::ScriptedAnimation

// The throw-away animation's curve.
#include "Tessera/Scripts/ScriptedAnimation/ThrowAwayScriptedAnimation.h"

#include "Tessera/Scripts/ScriptedAnimation/ThrowPath.h"

namespace Tessera::ScriptedAnimation {

using Engine::Quaternion;
using Engine::Vector3;

// The two middle points are worked out once, from the transform as it is at construction, so it
// has to be in place by then. The pick-box animation, by contrast, derives its middle point anew
// in each frame.
ThrowAwayScriptedAnimation::ThrowAwayScriptedAnimation(Engine::Transform& targetTransform, Vector3 initialPosition,
                                                       Quaternion initialRotation)
    : _targetTransform(&targetTransform), _initialPosition(initialPosition), _initialRotation(initialRotation),
      _additionalRotation(Quaternion::Euler(360.0f, 180.0f, 0.0f)),
      _middlePosition1(ThrowPath::MiddleOf(targetTransform, initialPosition).first),
      _middlePosition2(ThrowPath::MiddleOf(targetTransform, initialPosition).second) {}

void ThrowAwayScriptedAnimation::AnimateFrame(float t) {
    Engine::Transform* target = _targetTransform.get();
    if (!target) return;
    // Position and rotation are the only parts written here; the target keeps whatever scale it
    // had.
    target->SetLocalPosition(ThrowPath::PositionAt(_initialPosition, {_middlePosition1, _middlePosition2}, t));
    // At t = 1 this is the half turn applied twice, a full turn, so the object ends with no local
    // rotation.
    target->SetLocalRotation(Quaternion::Lerp(_initialRotation, _additionalRotation, t) * _additionalRotation);
}

} // namespace Tessera::ScriptedAnimation

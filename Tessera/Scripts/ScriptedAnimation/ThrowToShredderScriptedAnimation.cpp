// The throw-to-shredder animation's curve.
#include "Tessera/Scripts/ScriptedAnimation/ThrowToShredderScriptedAnimation.h"

#include "Engine/Random/Random.h"
#include "Tessera/Scripts/ScriptedAnimation/ThrowPath.h"

namespace Tessera::ScriptedAnimation {

using Engine::Quaternion;
using Engine::Vector3;

namespace {

Quaternion RandomTumble() {
    // Two statements: the draw for x comes first.
    const int aboutX = Engine::Random::Range(0, 360);
    // C++ leaves the evaluation order of call arguments open, so drawing both angles inside the
    // Euler call could swap x and y for the same random sequence.
    const int aboutY = Engine::Random::Range(0, 360);
    return Quaternion::Euler(static_cast<float>(aboutX), static_cast<float>(aboutY), 0.0f);
}

} // namespace

// The scale and both middle points are taken from the target as it stands now, so turning or
// scaling it later does not bend the path.
ThrowToShredderScriptedAnimation::ThrowToShredderScriptedAnimation(Engine::Transform& targetTransform, Vector3 initialPosition,
                                                                   Quaternion initialRotation)
    : _targetTransform(&targetTransform), _initialPosition(initialPosition), _initialRotation(initialRotation),
      _finalRotation(RandomTumble()), _initialScale(targetTransform.localScale()),
      _middlePosition1(ThrowPath::MiddleOf(targetTransform, initialPosition).first),
      _middlePosition2(ThrowPath::MiddleOf(targetTransform, initialPosition).second) {}

void ThrowToShredderScriptedAnimation::AnimateFrame(float t) {
    Engine::Transform* target = _targetTransform.get();
    if (!target) return;
    target->SetLocalPosition(ThrowPath::PositionAt(_initialPosition, {_middlePosition1, _middlePosition2}, t));
    // The position reaches the origin at t = 0.8, so for the last fifth the item only tumbles and
    // shrinks in place.
    target->SetLocalRotation(Quaternion::Lerp(_initialRotation, _finalRotation, t));
    // Scaled from the stored start scale, so frames do not compound: t = 0.5 gives 0.75 of it.
    target->SetLocalScale(_initialScale * (1.0f - 0.5f * t));
}

} // namespace Tessera::ScriptedAnimation

// The shift-box animation's curve.
#include "Tessera/Scripts/ScriptedAnimation/ShiftBoxScriptedAnimation.h"

#include "Engine/Math/Mathf.h"

namespace Tessera::ScriptedAnimation {

using Engine::Mathf::Clamp01;
using Engine::Vector3;

ShiftBoxScriptedAnimation::ShiftBoxScriptedAnimation(Engine::Transform& targetTransform, Vector3 initialPosition)
    : _targetTransform(&targetTransform), _initialPosition(initialPosition) {}

void ShiftBoxScriptedAnimation::AnimateFrame(float t) {
    Engine::Transform* target = _targetTransform.get();
    if (!target) return;
    // Lies on the straight line from the start to the origin, so the two moves below form one
    // straight path with no rise of its own. The first half takes 0.3 of the duration and the
    // second 0.2, so the box speeds up.
    const Vector3 middle = _initialPosition * 0.5f;
    Vector3 position;
    Vector3 scale;
    if (t <= 0.3f) {
        position = _initialPosition;
        scale = _scaleNormal;
    } else if (t < 0.6f) {
        // Reaches 3.3 × 0.3 = 0.99 at the end of the phase, where the position is about 0.505 of
        // the start; the next phase begins at exactly 0.5.
        const float k = Clamp01(3.3f * (t - 0.3f));
        position = Vector3::Lerp(_initialPosition, middle, k);
        scale = Vector3::Lerp(_scaleNormal, _scaleNarrow, k);
    } else if (t < 0.8f) {
        const float k = Clamp01(5.0f * (t - 0.6f));
        position = Vector3::Lerp(middle, Vector3::zero(), k);
        scale = Vector3::Lerp(_scaleNarrow, _scaleWide, k);
    } else {
        const float k = Clamp01(5.0f * (t - 0.8f));
        position = Vector3::zero();
        scale = Vector3::Lerp(_scaleWide, _scaleNormal, k);
    }
    // Each branch sets both values, so a long frame that skips a phase leaves no stale position or
    // scale behind.
    target->SetLocalPosition(position);
    target->SetLocalScale(scale);
}

} // namespace Tessera::ScriptedAnimation

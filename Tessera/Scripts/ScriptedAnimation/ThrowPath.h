// The flight path shared by the throw-away and throw-to-shredder animations.
#pragma once

#include "Engine/Core/Transform.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Vector3.h"

namespace Tessera::ScriptedAnimation::ThrowPath {

// The two points over the path, at 0.6 and 0.4 of the start position plus 4 units of world up
// turned into the target's own axes (rotation only).
struct Middle {
    Engine::Vector3 first;
    Engine::Vector3 second;
};

inline Middle MiddleOf(const Engine::Transform& target, Engine::Vector3 initialPosition) {
    const Engine::Vector3 up = target.InverseTransformDirection(Engine::Vector3::up());
    return {initialPosition * 0.6f + up * 4.0f, initialPosition * 0.4f + up * 4.0f};
}

//   t < 0.3        initial -> first    (k = 3.33 t)
//   0.3 <= t < 0.5 first -> second     (k = 5 (t - 0.3))
//   0.5 <= t < 0.8 second -> origin    (k = 3.3 (t - 0.5))
//   t >= 0.8       origin
inline Engine::Vector3 PositionAt(Engine::Vector3 initialPosition, const Middle& middle, float t) {
    using Engine::Mathf::Clamp01;
    using Engine::Vector3;
    if (t < 0.3f) return Vector3::Lerp(initialPosition, middle.first, Clamp01(3.33f * t));
    if (t < 0.5f) return Vector3::Lerp(middle.first, middle.second, Clamp01(5.0f * (t - 0.3f)));
    if (t < 0.8f) return Vector3::Lerp(middle.second, Vector3::zero(), Clamp01(3.3f * (t - 0.5f)));
    return Vector3::zero();
}

} // namespace Tessera::ScriptedAnimation::ThrowPath

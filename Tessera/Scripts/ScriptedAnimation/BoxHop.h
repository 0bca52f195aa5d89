// The stretch-and-squash curve shared by the pick-box, put-box and pick-by-magnet animations.
#pragma once

#include "Engine/Math/Mathf.h"
#include "Engine/Math/Vector3.h"

namespace Tessera::ScriptedAnimation::BoxHop {

inline constexpr Engine::Vector3 kScaleNormal{1.0f, 1.0f, 1.0f};
inline constexpr Engine::Vector3 kScaleNarrow{0.8f, 1.3f, 0.8f}; // stretched: thinner and taller
inline constexpr Engine::Vector3 kScaleWide{1.2f, 0.7f, 1.2f};   // squashed: wider and lower

//   t < 0.4        normal -> narrow  (k = 2.5 t)
//   0.4 <= t < 0.8 narrow -> wide    (k = 2.5 (t - 0.4))
//   t >= 0.8       wide -> normal    (k = 5 (t - 0.8))
inline Engine::Vector3 ScaleAt(float t) {
    using Engine::Mathf::Clamp01;
    using Engine::Vector3;
    if (t < 0.4f) return Vector3::Lerp(kScaleNormal, kScaleNarrow, Clamp01(2.5f * t));
    if (t < 0.8f) return Vector3::Lerp(kScaleNarrow, kScaleWide, Clamp01(2.5f * (t - 0.4f)));
    return Vector3::Lerp(kScaleWide, kScaleNormal, Clamp01(5.0f * (t - 0.8f)));
}

// In the same phases: initial -> middle, middle -> origin, origin.
inline Engine::Vector3 PositionAt(Engine::Vector3 initialPosition, Engine::Vector3 middle, float t) {
    using Engine::Mathf::Clamp01;
    using Engine::Vector3;
    if (t < 0.4f) return Vector3::Lerp(initialPosition, middle, Clamp01(2.5f * t));
    if (t < 0.8f) return Vector3::Lerp(middle, Vector3::zero(), Clamp01(2.5f * (t - 0.4f)));
    return Vector3::zero();
}

} // namespace Tessera::ScriptedAnimation::BoxHop

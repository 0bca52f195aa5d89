// Easing curve formulas.
#include "Engine/Tween/Ease.h"

#include <cmath>

#include "Engine/Math/Mathf.h"

namespace Engine {
namespace {

// Turns a time fraction into eased progress with one closed formula per curve, keeping the
// piecewise bounce in its own helper. Evaluate clamps its input first, so every formula can assume
// 0 to 1.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    // Each later piece is the same parabola shifted to a shallower dip. At t = 0.5 the shift
    // leaves about -0.0455, giving 0.015625 + 0.75 = 0.765625.
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

} // namespace

float Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    const float back = 1.70158f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * Mathf::PI / 2.0f);
    case Ease::OutSine: return std::sin(t * Mathf::PI / 2.0f);
    case Ease::InOutSine: return -(std::cos(Mathf::PI * t) - 1.0f) / 2.0f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2.0f);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { float u = t - 1.0f; return u * u * u + 1.0f; }
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : (t - 1.0f) * (2.0f * t - 2.0f) * (2.0f * t - 2.0f) + 1.0f;
    case Ease::InBack: return t * t * ((back + 1.0f) * t - back);
    case Ease::OutBack: { float u = t - 1.0f; return u * u * ((back + 1.0f) * u + back) + 1.0f; }
    // Each half has its own overshoot, so results leave 0 to 1: t = 0.25 gives u = 0.5 and about
    // -0.1.
    case Ease::InOutBack: {
        float s = back * 1.525f;
        float u = t * 2.0f;
        if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
        u -= 2.0f;
        return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case Ease::OutBounce: return OutBounce(t);
    }
    return t;
}

} // namespace Engine

// Keyframe curve evaluation.
#include "Engine/Animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, Interpolation interpolation)
    : _keys(std::move(keys)), _interpolation(interpolation) {
    std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (std::isnan(time)) return time; // no key is before or after it
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // First key strictly after `time`; the one before it is at or before `time`. A curve has a
    // few keys: a walk finds it sooner than a binary search.
    constexpr std::size_t kFewKeys = 8;
    auto next = _keys.begin() + 1;
    if (_keys.size() <= kFewKeys) {
        while (next->time <= time) ++next; // stops at the last key: time is before it
    } else {
        next = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    }
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (_interpolation == Interpolation::Step) return a.value;
    float span = b.time - a.time;
    float t = span > 0.0f ? (time - a.time) / span : 1.0f;
    if (_interpolation == Interpolation::Smooth) t = t * t * (3.0f - 2.0f * t);
    return a.value + (b.value - a.value) * t;
}

} // namespace Engine

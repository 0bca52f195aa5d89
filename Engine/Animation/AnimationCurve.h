// A float curve over time given by keyframes, for animation clips.
#pragma once

#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0.0f;  // seconds from the start of the clip
    float value = 0.0f;
};

class AnimationCurve {
public:
    // How values between two keys are found.
    enum class Interpolation {
        Linear, // straight line between keys
        Smooth, // ease in and out between keys (flat at every key)
        Step,   // holds a key's value until the next key
    };

    AnimationCurve() = default;
    // Keys in any order; they are sorted by time (equal times keep their order).
    AnimationCurve(std::vector<Keyframe> keys, Interpolation interpolation = Interpolation::Linear);

    static AnimationCurve Constant(float value) { return AnimationCurve({{0.0f, value}}); }
    static AnimationCurve Linear(float time0, float value0, float time1, float value1) {
        return AnimationCurve({{time0, value0}, {time1, value1}});
    }
    static AnimationCurve EaseInOut(float time0, float value0, float time1, float value1) {
        return AnimationCurve({{time0, value0}, {time1, value1}}, Interpolation::Smooth);
    }

    // The value at `time`; before the first key the first value, after the last the last one.
    // An empty curve gives 0, a NaN time NaN.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return _keys; }
    Interpolation interpolation() const { return _interpolation; }
    bool empty() const { return _keys.empty(); }

private:
    std::vector<Keyframe> _keys;
    Interpolation _interpolation = Interpolation::Linear;
};

} // namespace Engine

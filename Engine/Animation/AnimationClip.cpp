// Animation clip validation and time wrapping.
#include "Engine/Animation/AnimationClip.h"

#include <cmath>
#include <stdexcept>

namespace Engine {

AnimationClip::AnimationClip(AnimationClipDef def) : _def(std::move(def)) {
    if (!(std::isfinite(_def.length) && _def.length > 0.0f))
        throw std::invalid_argument("AnimationClip '" + _def.name + "': length must be a positive number of seconds");
    for (const AnimationBinding& binding : _def.curves)
        if (binding.curve.empty())
            throw std::invalid_argument("AnimationClip '" + _def.name + "': the curve on '" + binding.path +
                                        "' has no keys");
}

float AnimationClip::ClipTime(double stateTime) const {
    const double length = _def.length;
    if (_def.loop) {
        if (stateTime >= 0.0 && stateTime < length) return static_cast<float>(stateTime);
        // Past the first loop the state time is n lengths and a remainder. n × length is exact (a
        // float's 24 bits times n below 2^29), and so is the remainder: stateTime lies within
        // twice n × length. That is what fmod gives, without its long division.
        constexpr double kMostLoops = 536870912.0; // 2^29
        const double loops = std::floor(stateTime / length);
        if (loops >= 1.0 && loops < kMostLoops) {
            // Should the quotient have rounded up to the next whole number, one loop fewer.
            const double n = stateTime < loops * length ? loops - 1.0 : loops;
            return static_cast<float>(stateTime - n * length);
        }
        double wrapped = std::fmod(stateTime, length);
        if (wrapped < 0.0) wrapped += length;
        return static_cast<float>(wrapped);
    }
    return static_cast<float>(stateTime < 0.0 ? 0.0 : (stateTime > length ? length : stateTime));
}

} // namespace Engine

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
        double wrapped = std::fmod(stateTime, length);
        if (wrapped < 0.0) wrapped += length;
        return static_cast<float>(wrapped);
    }
    return static_cast<float>(stateTime < 0.0 ? 0.0 : (stateTime > length ? length : stateTime));
}

} // namespace Engine

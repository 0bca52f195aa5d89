// Animation clips: a length, a loop flag and keyframed curves on an object or its children.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/Animation/AnimationCurve.h"

namespace Engine {

// The transform values a clip can drive. Rotation is in local Euler degrees (z, x, y order,
// as Quaternion::Euler); Active turns the object on at a value of 0.5 or more.
enum class AnimatedProperty {
    LocalPositionX, LocalPositionY, LocalPositionZ,
    LocalEulerX, LocalEulerY, LocalEulerZ,
    LocalScaleX, LocalScaleY, LocalScaleZ,
    Active,
};
inline constexpr int kAnimatedPropertyCount = 10;

struct AnimationBinding {
    std::string path = {};           // child path from the animator's object ("Body/Head"); empty: the object itself
    AnimatedProperty property = AnimatedProperty::LocalPositionX;
    AnimationCurve curve = {};       // keys in seconds of clip time
};

struct AnimationClipDef {
    std::string name = {};
    float length = 1.0f;        // seconds, > 0; the clip's time runs 0..length
    bool loop = false;          // wraps after length; otherwise holds the last pose
    std::vector<AnimationBinding> curves = {}; // may be empty: a state with a length and no motion
};

class AnimationClip {
public:
    // Throws std::invalid_argument for a length that is not a positive finite number or a
    // binding without keys.
    explicit AnimationClip(AnimationClipDef def);
    static std::shared_ptr<const AnimationClip> Create(AnimationClipDef def) {
        return std::make_shared<const AnimationClip>(std::move(def));
    }

    const std::string& name() const { return _def.name; }
    float length() const { return _def.length; }
    bool loop() const { return _def.loop; }
    const std::vector<AnimationBinding>& curves() const { return _def.curves; }

    // Clip time for a state that has played `stateTime` seconds: wrapped when looping, else
    // held between 0 and length.
    float ClipTime(double stateTime) const;

private:
    AnimationClipDef _def;
};

// A clip shared by the states and controllers that use it.
using AnimationClipRef = std::shared_ptr<const AnimationClip>;

} // namespace Engine

// What an animator reports about the state a layer is in.
#pragma once

#include <string>
#include <string_view>

#include "Engine/Animation/AnimatorHash.h"

namespace Engine {

struct AnimatorStateInfo {
    std::string name;        // the state's name; empty for a layer that does not exist
    int nameHash = 0;        // Animator::StringToHash(name)
    int fullPathHash = 0;    // hash of "Layer.State"
    float normalizedTime = 0.0f; // state time / length; the whole part counts loops (or, for a
                                 // clip that does not loop, how far it has run past its end)
    float length = 0.0f;     // seconds of the state's clip (1 without a clip)
    float speed = 1.0f;      // the state's own speed
    bool loop = false;

    // True for the state's name or its "Layer.State" path.
    bool IsName(std::string_view stateName) const {
        int hash = AnimatorNameHash(stateName);
        return !name.empty() && (hash == nameHash || hash == fullPathHash);
    }
};

} // namespace Engine

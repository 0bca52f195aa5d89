// A procedural animation of one transform, drawn for a progress value.
#pragma once

namespace Tessera::ScriptedAnimation {

class IScriptedAnimation {
public:
    virtual ~IScriptedAnimation() = default;
    // Writes the target's pose for progress t: 0 is the start, 1 the end.
    virtual void AnimateFrame(float t) = 0;
};

} // namespace Tessera::ScriptedAnimation

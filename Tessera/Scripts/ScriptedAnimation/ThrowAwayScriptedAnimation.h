// An item thrown away in a high arc into its destination, turning half a turn about the
// vertical; its scale is left alone. The path is ThrowPath's (4 units up along world up);
// rotation: lerp(initial, R, t) · R, R = _additionalRotation. Position is written first.
#pragma once

#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Tessera/Scripts/ScriptedAnimation/IScriptedAnimation.h"

namespace Tessera::ScriptedAnimation {

class ThrowAwayScriptedAnimation : public IScriptedAnimation {
public:
    ThrowAwayScriptedAnimation(Engine::Transform& targetTransform, Engine::Vector3 initialPosition, Engine::Quaternion initialRotation);

    void AnimateFrame(float t) override;

    [[nodiscard]] Engine::Vector3 middlePosition1() const { return _middlePosition1; }
    [[nodiscard]] Engine::Vector3 middlePosition2() const { return _middlePosition2; }

private:
    const Engine::Handle<Engine::Transform> _targetTransform;
    const Engine::Vector3 _initialPosition;
    const Engine::Quaternion _initialRotation;
    // Euler (360°, 180°, 0°): a half turn about the vertical axis.
    const Engine::Quaternion _additionalRotation;
    const Engine::Vector3 _middlePosition1;
    const Engine::Vector3 _middlePosition2;
};

} // namespace Tessera::ScriptedAnimation

// A box put down onto a platform or a stack: the pick-box curve with its middle point half-way
// in the horizontal plane and one unit above the start height, (0.5 x, y + 1, 0.5 z).
//
//   t < 0.4        position initial -> middle,  scale normal -> narrow  (k = 2.5 t)
//   0.4 <= t < 0.8 position middle -> origin,   scale narrow -> wide    (k = 2.5 (t - 0.4))
//   t >= 0.8       position origin,             scale wide -> normal    (k = 5 (t - 0.8))
// Rotation: normalised lerp initial -> identity by t.
#pragma once

#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Tessera/Scripts/ScriptedAnimation/BoxHop.h"
#include "Tessera/Scripts/ScriptedAnimation/IScriptedAnimation.h"

namespace Tessera::ScriptedAnimation {

class PutBoxScriptedAnimation : public IScriptedAnimation {
public:
    PutBoxScriptedAnimation(Engine::Transform& targetTransform, Engine::Vector3 initialPosition, Engine::Quaternion initialRotation);

    void AnimateFrame(float t) override;

    static constexpr Engine::Vector3 _scaleNormal = BoxHop::kScaleNormal;
    static constexpr Engine::Vector3 _scaleNarrow = BoxHop::kScaleNarrow;
    static constexpr Engine::Vector3 _scaleWide = BoxHop::kScaleWide;

private:
    const Engine::Handle<Engine::Transform> _targetTransform;
    const Engine::Vector3 _initialPosition;
    const Engine::Quaternion _initialRotation;
};

} // namespace Tessera::ScriptedAnimation

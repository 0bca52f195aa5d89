// An item pulled by a magnet: straight home without a middle point, with the pick-box squash.
//
//   t < 0.4        position initial -> origin (k = 1.25 t),  scale normal -> narrow  (k = 2.5 t)
//   0.4 <= t < 0.8 position likewise,                         scale narrow -> wide    (k = 2.5 (t - 0.4))
//   t >= 0.8       position origin,                           scale wide -> normal    (k = 5 (t - 0.8))
// Rotation: normalised lerp initial -> identity by t.
#pragma once

#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Tessera/Scripts/ScriptedAnimation/BoxHop.h"
#include "Tessera/Scripts/ScriptedAnimation/IScriptedAnimation.h"

namespace Tessera::ScriptedAnimation {

class PickByMagnetScriptedAnimation : public IScriptedAnimation {
public:
    PickByMagnetScriptedAnimation(Engine::Transform& targetTransform, Engine::Vector3 initialPosition,
                                  Engine::Quaternion initialRotation);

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

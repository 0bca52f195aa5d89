// A box shifted along a stack by one slot: it waits, hops half-way stretching, drops into its
// new slot squashing and settles; its rotation is left alone.
//
//   t <= 0.3       position initial,            scale normal
//   0.3 < t < 0.6  position initial -> middle,  scale normal -> narrow  (k = 3.3 (t - 0.3))
//   0.6 <= t < 0.8 position middle -> origin,   scale narrow -> wide    (k = 5 (t - 0.6))
//   t >= 0.8       position origin,             scale wide -> normal    (k = 5 (t - 0.8))
// Middle point: 0.5 initial.
#pragma once

#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"
#include "Tessera/Scripts/ScriptedAnimation/BoxHop.h"
#include "Tessera/Scripts/ScriptedAnimation/IScriptedAnimation.h"

namespace Tessera::ScriptedAnimation {

class ShiftBoxScriptedAnimation : public IScriptedAnimation {
public:
    ShiftBoxScriptedAnimation(Engine::Transform& targetTransform, Engine::Vector3 initialPosition);

    void AnimateFrame(float t) override;

    static constexpr Engine::Vector3 _scaleNormal = BoxHop::kScaleNormal;
    static constexpr Engine::Vector3 _scaleNarrow = BoxHop::kScaleNarrow;
    static constexpr Engine::Vector3 _scaleWide = BoxHop::kScaleWide;

private:
    const Engine::Handle<Engine::Transform> _targetTransform;
    const Engine::Vector3 _initialPosition;
};

} // namespace Tessera::ScriptedAnimation

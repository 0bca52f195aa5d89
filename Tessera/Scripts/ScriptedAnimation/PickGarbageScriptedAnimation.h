// A piece of garbage picked up: it is thrown up to local height 4, floats across, falls into its
// slot and ends at three quarters of its normal size, turning half a turn about the vertical.
//
//   t < 0.3        position initial -> P1,  scale normal -> narrow       (k = 3.33 t)
//   0.3 <= t < 0.5 position P1 -> P2,       scale not written            (k = 5 (t - 0.3))
//   0.5 <= t < 0.8 position P2 -> origin,   scale narrow -> wide         (k = 3.3 (t - 0.5))
//   t >= 0.8       position origin,         scale wide -> 0.75 normal    (k = 5 (t - 0.8))
// P1 = (0.6 x, 4, 0.6 z), P2 = (0.4 x, 4, 0.4 z): the height is absolute, not added to y. The
// factors 3.33 and 3.3 end their phases just short of 1 (0.999, 0.99); the next phase then starts
// from its own start point. Rotation: lerp(initial, R, t) · R, R = _additionalRotation.
#pragma once

#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Tessera/Scripts/ScriptedAnimation/BoxHop.h"
#include "Tessera/Scripts/ScriptedAnimation/IScriptedAnimation.h"

namespace Tessera::ScriptedAnimation {

class PickGarbageScriptedAnimation : public IScriptedAnimation {
public:
    PickGarbageScriptedAnimation(Engine::Transform& targetTransform, Engine::Vector3 initialPosition,
                                 Engine::Quaternion initialRotation);

    void AnimateFrame(float t) override;

    static constexpr Engine::Vector3 _scaleNormal = BoxHop::kScaleNormal;
    static constexpr Engine::Vector3 _scaleNarrow = BoxHop::kScaleNarrow;
    static constexpr Engine::Vector3 _scaleWide = BoxHop::kScaleWide;

private:
    const Engine::Handle<Engine::Transform> _targetTransform;
    const Engine::Vector3 _initialPosition;
    const Engine::Quaternion _initialRotation;
    // Euler (360°, 180°, 0°): a half turn about the vertical axis.
    const Engine::Quaternion _additionalRotation;
};

} // namespace Tessera::ScriptedAnimation

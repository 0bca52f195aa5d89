// A box picked up by a carrier: it rises to a middle point `height` above half-way, stretches,
// drops into its slot (the parent's origin) squashing, and settles back to its normal size,
// turning to the slot's rotation throughout.
//
//   t < 0.4        position initial -> middle,  scale normal -> narrow  (k = 2.5 t)
//   0.4 <= t < 0.8 position middle -> origin,   scale narrow -> wide    (k = 2.5 (t - 0.4))
//   t >= 0.8       position origin,             scale wide -> normal    (k = 5 (t - 0.8))
// Middle point, each frame: 0.5 initial + (0, height, 0) turned into the target's local space
// (rotation and scale, no translation). Rotation: normalised lerp initial -> identity by t.
#pragma once

#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Tessera/Scripts/ScriptedAnimation/BoxHop.h"
#include "Tessera/Scripts/ScriptedAnimation/IScriptedAnimation.h"

namespace Tessera::ScriptedAnimation {

class PickBoxScriptedAnimation : public IScriptedAnimation {
public:
    // The start pose is the target's local pose in its new parent, the slot. height in world units.
    PickBoxScriptedAnimation(Engine::Transform& targetTransform, Engine::Vector3 initialPosition, Engine::Quaternion initialRotation,
                             float height);

    void AnimateFrame(float t) override;

    static constexpr Engine::Vector3 _scaleNormal = BoxHop::kScaleNormal;
    static constexpr Engine::Vector3 _scaleNarrow = BoxHop::kScaleNarrow;
    static constexpr Engine::Vector3 _scaleWide = BoxHop::kScaleWide;

private:
    const Engine::Handle<Engine::Transform> _targetTransform;
    const Engine::Vector3 _initialPosition;
    const Engine::Quaternion _initialRotation;
    const float _height;
};

} // namespace Tessera::ScriptedAnimation

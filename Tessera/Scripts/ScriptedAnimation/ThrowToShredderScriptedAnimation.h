// An item thrown into a shredder: the throw-away arc (ThrowPath), tumbling towards a random end
// rotation and shrinking evenly to half its start size. Writes position, rotation, scale.
// The end rotation is Euler (a, b, 0) degrees with a and then b drawn from 0..359 by the engine's
// random generator when the animation is made.
#pragma once

#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Tessera/Scripts/ScriptedAnimation/IScriptedAnimation.h"

namespace Tessera::ScriptedAnimation {

class ThrowToShredderScriptedAnimation : public IScriptedAnimation {
public:
    ThrowToShredderScriptedAnimation(Engine::Transform& targetTransform, Engine::Vector3 initialPosition,
                                     Engine::Quaternion initialRotation);

    void AnimateFrame(float t) override;

    [[nodiscard]] Engine::Quaternion finalRotation() const { return _finalRotation; }
    [[nodiscard]] Engine::Vector3 middlePosition1() const { return _middlePosition1; }
    [[nodiscard]] Engine::Vector3 middlePosition2() const { return _middlePosition2; }

private:
    const Engine::Handle<Engine::Transform> _targetTransform;
    const Engine::Vector3 _initialPosition;
    const Engine::Quaternion _initialRotation;
    const Engine::Quaternion _finalRotation;
    const Engine::Vector3 _initialScale; // the target's local scale when the animation was made
    const Engine::Vector3 _middlePosition1;
    const Engine::Vector3 _middlePosition2;
};

} // namespace Tessera::ScriptedAnimation

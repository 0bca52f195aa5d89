// An endless spin of its object about an axis of its own.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Math/Vector3.h"

namespace Tessera::SimpleAnimation {

class SimpleRotation : public Engine::Behaviour {
public:
    float speed = 0.0f;                  // degrees per second of game time
    Engine::Vector3 axis{1.0f, 0.0f, 0.0f}; // in the object's local space

protected:
    void Update() override;
};

} // namespace Tessera::SimpleAnimation

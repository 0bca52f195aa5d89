// An endless drift of its object along a direction of its own.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Math/Vector3.h"

namespace Tessera::SimpleAnimation {

// Moves by axis × speed per second along the object's own axes, so on a spinning object the
// drift turns with it (a SimpleRotation beside it makes a circle).
class SimpleShift : public Engine::Behaviour {
public:
    float speed = 0.0f;                  // world units per second for an axis of length 1
    Engine::Vector3 axis{1.0f, 0.0f, 0.0f}; // in the object's local space

protected:
    void Update() override;
};

} // namespace Tessera::SimpleAnimation

// RailPoint: one point of a rail; its object's position and forward axis (the direction of travel
// through it) come from its transform.
#pragma once

#include "Engine/Core/Component.h"

namespace Tessera::RailSystem {

class RailPoint : public Engine::Behaviour {
public:
    // How far, in world units, the curve keeps the point's forward direction on both sides of
    // it; 0 makes the segments at this point straight.
    float BezierTangentLength = 0.0f;
};

} // namespace Tessera::RailSystem

// A 3D body: makes the colliders of its object and children take part in trigger zones.
//
// The engine simulates no 3D dynamics (nothing in the game needs them): an object with a
// Rigidbody moves only by its transform, as a kinematic body does; the flag is kept for the
// game code that reads or sets it.
#pragma once

#include "Engine/Core/Component.h"

namespace Engine {

class Rigidbody : public Component {
public:
    explicit Rigidbody(bool isKinematic = false) : _isKinematic(isKinematic) {}

    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic) { _isKinematic = kinematic; }

private:
    bool _isKinematic;
};

} // namespace Engine

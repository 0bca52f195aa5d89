// The spin.
#include "Tessera/Scripts/SimpleAnimation/SimpleRotation.h"

#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"

namespace Tessera::SimpleAnimation {

void SimpleRotation::Update() {
    // The step multiplies on the right, so it turns about the object's own axis: speed 90 over
    // 0.02 s adds 1.8 degrees.
    transform().SetLocalRotation(transform().localRotation() *
                                 Engine::Quaternion::AngleAxis(speed * Engine::Time::deltaTime(), axis));
}

} // namespace Tessera::SimpleAnimation

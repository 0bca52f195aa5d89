// The drift.
#include "Tessera/Scripts/SimpleAnimation/SimpleShift.h"

#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"

namespace Tessera::SimpleAnimation {

// Frame time scales the step: speed 2 over 0.05 s moves 0.1 along a unit axis.
void SimpleShift::Update() { transform().Translate(axis * (speed * Engine::Time::deltaTime()), Engine::Space::Self); }

} // namespace Tessera::SimpleAnimation

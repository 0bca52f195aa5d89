// Marks an object of a scene as an orientation point; it has no fields and no behaviour.
#pragma once

#include "Engine/Core/Component.h"

namespace GAME::Chairs {

class OrientationPoint : public Engine::Behaviour {};

} // namespace GAME::Chairs

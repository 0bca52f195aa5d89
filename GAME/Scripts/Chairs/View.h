// Marks an object of a scene as a view; it has no fields and no behaviour.
#pragma once

#include "Engine/Core/Component.h"

namespace GAME::Chairs {

class View : public Engine::Behaviour {};

} // namespace GAME::Chairs

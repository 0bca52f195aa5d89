// Marks the camera that renders a scene's sprites.
#pragma once

#include "Engine/Core/Component.h"

namespace Tessera::SpriteRendering {

// No fields and no behaviour: scenes find their sprite camera by it.
class SpriteRenderCamera : public Engine::Behaviour {};

} // namespace Tessera::SpriteRendering

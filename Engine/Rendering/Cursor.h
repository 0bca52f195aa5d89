// Cursor: the current runtime's mouse cursor picture and visibility, in the engine's usual terms.
#pragma once

#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/Graphics.h"

namespace Engine {

class Cursor {
public:
    // A null texture resets the system cursor. hotSpot: pixels from the texture's top-left.
    static void SetCursor(TextureRef texture, Vector2 hotSpot, CursorMode mode = CursorMode::Auto);
    [[nodiscard]] static bool visible();
    static void SetVisible(bool visible);
};

} // namespace Engine

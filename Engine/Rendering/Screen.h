// Screen: the size of the current runtime's screen in pixels, in the engine's usual terms.
#pragma once

namespace Engine {

class Screen {
public:
    [[nodiscard]] static int width();
    [[nodiscard]] static int height();
    static void SetResolution(int width, int height);
};

} // namespace Engine

// FrameBuilder: assembles what a frame shows from the registered drawables, back-end free:
//  1. one pass per enabled camera by increasing depth (then creation order): its viewport
//     cleared, then the world drawables of the layers in its culling mask by draw order, then
//     far to near, then hierarchy order;
//  2. one pass per screen drawable (a canvas over the screen) by draw order, then hierarchy order;
//  3. the cursor, when it is drawn in software.
#pragma once

#include <optional>
#include <vector>

#include "Engine/Math/Color.h"
#include "Engine/Math/Rect.h"
#include "Engine/Rendering/DrawList.h"

namespace Engine {

class Runtime;

struct RenderPass {
    std::optional<Color> clear;       // fill the viewport first
    Rect viewport;                    // screen pixels from the top-left
    DrawList list;
};

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<RenderPass> passes;
};

class FrameBuilder {
public:
    [[nodiscard]] static Frame Build(Runtime& runtime);
    // The same into `frame`, reusing the memory of its passes (the window keeps one frame).
    static void Build(Runtime& runtime, Frame& frame);
};

} // namespace Engine

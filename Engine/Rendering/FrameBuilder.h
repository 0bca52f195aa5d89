// FrameBuilder: assembles what a frame shows, back-end free — one pass per enabled camera by
// increasing depth (its viewport cleared, then the drawables of the layers in its culling mask,
// world canvases among them, by sorting order and then far to near), then one pass per overlay
// canvas by increasing sorting order, then the cursor when it is drawn in software.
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
    static Frame Build(Runtime& runtime);
    // The same into `frame`, reusing the memory of its passes (the window keeps one frame).
    static void Build(Runtime& runtime, Frame& frame);
};

} // namespace Engine

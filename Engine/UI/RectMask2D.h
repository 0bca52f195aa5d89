// RectMask2D: clips the graphics below its object to its rectangle, for drawing and for pointer
// events alike (a scroll view's viewport).
#pragma once

#include <optional>

#include "Engine/Core/Component.h"
#include "Engine/Math/Rect.h"

namespace Engine {

class Projection;

class RectMask2D : public Component {
public:
    // The screen area of the rectangle through a pass's projection: pixels from the top-left,
    // the axis-aligned bounds of its corners.
    [[nodiscard]] Rect ScreenClip(const Projection& projection) const;
};

} // namespace Engine

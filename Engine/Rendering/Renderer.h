// Renderer: the base of the components that draw their object in the world, with the colour of
// its own material (alpha included) that the logic may change per instance.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Math/Color.h"
#include "Engine/Rendering/IDrawable.h"

namespace Engine {

class Renderer : public Component, public IDrawable {
public:
    Color color = Color::white();    // multiplies the picture; alpha 0..1 fades it
    int order = 0;                   // sorting order: higher draws on top within a camera

    int sortingOrder() const override { return order; }
};

} // namespace Engine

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

    int drawOrder() const override { return order; }

protected:
    // Registers with the runtime's drawables while enabled; a subclass that overrides these
    // calls them.
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine

// BlockRenderer: a solid box standing on its object's origin (walls, buildings, ledges), drawn
// as the faces the camera sees, lit from above.
#pragma once

#include "Engine/Rendering/Renderer.h"

namespace GAME::Scenes {

class BlockRenderer : public Engine::Renderer {
public:
    Engine::Vector3 size{1, 1, 1}; // width (x), height (y), depth (z) in local units, >= 0
    // Colour of the top; the sides are shaded darker by how far they face from the light.
    Engine::Color sideShade{0.62f, 0.62f, 0.66f, 1.0f};

    void Draw(Engine::DrawList& list, const Engine::DrawContext& context) const override;
};

} // namespace GAME::Scenes

// TextMesh: a text label in the world (rich-text tags kept in the string), at its object's
// position in its local XY plane (or facing the camera).
#pragma once

#include <string>

#include "Engine/Rendering/Renderer.h"
#include "Engine/Rendering/TextAnchor.h"

namespace Engine {

class TextMesh : public Renderer {
public:
    std::string text;
    float characterSize = 0.5f;      // world units per em of the font, > 0
    TextAnchor anchor = TextAnchor::MiddleCenter; // which point of the text sits on the object
    bool richText = true;
    bool billboard = false;          // face the camera instead of lying in the object's XY plane

    void Draw(DrawList& list, const DrawContext& context) const override;
};

} // namespace Engine

// SkinnedRenderer: a limb chain skinned to bone transforms — a rounded limb from each bone to the
// next, so the figure follows whatever moves the bones (animation, physics, scripts).
#pragma once

#include <vector>

#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Rendering/Renderer.h"

namespace Engine {

class SkinnedRenderer : public Renderer {
public:
    // The chain in order; a destroyed bone ends the limb before it and starts a new chain after.
    std::vector<Handle<Transform>> bones;
    // Limb thickness in world units, per bone (the limb from bone i uses widths[i]); missing
    // entries use `width`.
    std::vector<float> widths;
    float width = 0.15f;
    int segments = 16;               // edge segments of each round joint, 8..128

    void Draw(DrawList& list, const DrawContext& context) const override;
};

} // namespace Engine

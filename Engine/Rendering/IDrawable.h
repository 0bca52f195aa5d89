// IDrawable: what the frame draws. A component that implements it registers itself with the
// runtime's Graphics when it is enabled and unregisters when it is disabled (renderers,
// particle systems, canvases of other modules); the frame builder asks each registered one for
// its geometry once per camera that sees it (or once over the screen) and frame.
#pragma once

#include <cstddef>

#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/CameraView.h"

namespace Engine {

class DrawList;
class DrawableRegistry;

struct DrawContext {
    const CameraView* camera = nullptr; // null on a pass over the screen
    Vector3 viewRight = Vector3::right(); // world directions of the screen's right and up, and
    Vector3 viewUp = Vector3::up();       // of the view; what faces the camera (billboards)
    Vector3 viewForward = Vector3::forward(); // spans viewRight and viewUp
    Vector2 screenSize;

    // Screen pixels per world unit at a world point (1 on a pass over the screen).
    [[nodiscard]] float PixelsPerUnitAt(Vector3 world) const;
};

// Where a drawable appears in the frame; read every frame, so it may change at any time.
enum class DrawSpace {
    World,  // in the pass of every camera whose culling mask holds its object's layer
    Screen, // in a pass of its own over the whole screen, after every camera's
    None,   // nowhere this frame (a canvas inside another is drawn by the one above it)
};

class IDrawable {
public:
    IDrawable() = default;
    IDrawable(const IDrawable&) = delete;
    IDrawable& operator=(const IDrawable&) = delete;
    // A drawable destroyed while registered (an owner whose OnDisable never ran) leaves its
    // registry, so the frame never reads a destroyed drawable.
    virtual ~IDrawable();
    // Adds this frame's geometry to the pass: in world space in a camera's pass, in screen
    // pixels from the bottom-left in a pass over the screen.
    virtual void Draw(DrawList& list, const DrawContext& context) const = 0;
    // Lower orders draw first (below): within a camera, equal orders then draw far to near;
    // over the screen, each drawable's pass comes by increasing order.
    [[nodiscard]] virtual int drawOrder() const { return 0; }
    // Asks the processor for what Draw will read, a few drawables before Draw is called: a
    // frame draws thousands of drawables scattered over the heap. Stage 0 comes first; a later
    // stage may read what an earlier one fetched. Reads nothing that Draw would not.
    static constexpr int kPrefetchStages = 3;
    virtual void PrefetchForDraw(int stage) const { (void)stage; }
    [[nodiscard]] virtual DrawSpace drawSpace() const { return DrawSpace::World; }

private:
    friend class DrawableRegistry;
    // The registry holding this drawable and where, so adding and removing cost O(1).
    mutable DrawableRegistry* _registry = nullptr;
    mutable std::size_t _registrySlot = 0;
};

} // namespace Engine

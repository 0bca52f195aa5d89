// IDrawable: what the world pass draws. Any component that implements it, on an active object,
// enabled, and on a layer in a camera's culling mask, is asked for its geometry once per such
// camera and frame (renderers here; particle systems and other drawables of other modules too).
#pragma once

#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/CameraView.h"

namespace Engine {

class DrawList;

struct DrawContext {
    const CameraView* camera = nullptr; // null on a canvas over the screen
    Vector3 viewRight = Vector3::right(); // world directions of the screen's right and up, and
    Vector3 viewUp = Vector3::up();       // of the view; what faces the camera (billboards)
    Vector3 viewForward = Vector3::forward(); // spans viewRight and viewUp
    Vector2 screenSize;

    // Screen pixels per world unit at a world point (1 on a canvas over the screen).
    float PixelsPerUnitAt(Vector3 world) const;
};

class IDrawable {
public:
    virtual ~IDrawable() = default;
    // Adds this frame's geometry to the pass, in world space.
    virtual void Draw(DrawList& list, const DrawContext& context) const = 0;
    // Within a camera: lower orders draw first (below); equal orders draw far to near.
    virtual int sortingOrder() const { return 0; }
};

} // namespace Engine

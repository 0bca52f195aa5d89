// CameraView: a camera's projection at one moment (pose, lens, viewport), with the conversions
// between world, viewport and screen points. Screen points are pixels from the bottom-left.
#pragma once

#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Ray.h"
#include "Engine/Math/Rect.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

struct CameraView {
    Vector3 position;
    Quaternion rotation;             // the camera looks along rotation * forward, up is rotation * up
    bool orthographic = false;
    float orthographicSize = 5.0f;   // half the view's height in world units, > 0
    float fieldOfView = 60.0f;       // vertical, degrees, 1e-3..179
    float nearClipPlane = 0.3f;      // world units along the view, > 0
    float farClipPlane = 1000.0f;
    Rect pixelRect{0, 0, 1, 1};      // the viewport in screen pixels

    [[nodiscard]] float aspect() const { return pixelRect.height > 0 ? pixelRect.width / pixelRect.height : 1.0f; }
    [[nodiscard]] Vector3 forward() const { return rotation * Vector3::forward(); }
    [[nodiscard]] Vector3 up() const { return rotation * Vector3::up(); }
    [[nodiscard]] Vector3 right() const { return rotation * Vector3::right(); }

    // x, y: 0..1 across the viewport; z: distance along the view (negative behind the camera).
    [[nodiscard]] Vector3 WorldToViewportPoint(Vector3 world) const;
    [[nodiscard]] Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // x, y in screen pixels; z as above.
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
    // z is the distance along the view at which the world point lies.
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // From the near plane through the screen point.
    [[nodiscard]] Ray ScreenPointToRay(Vector2 screen) const;
    // Screen pixels covered by one world unit at view distance z (> 0).
    [[nodiscard]] float PixelsPerUnitAt(float z) const;

private:
    [[nodiscard]] float HalfHeightAt(float z) const;
};

} // namespace Engine

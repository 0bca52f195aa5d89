// Camera projection math.
#include "Engine/Rendering/CameraView.h"

#include <algorithm>
#include <cmath>

#include "Engine/Math/Mathf.h"

namespace Engine {
namespace {

// Keeps a perspective division finite for points on the camera's plane.
float SafeDepth(float z) { return std::fabs(z) < 1e-6f ? (z < 0 ? -1e-6f : 1e-6f) : z; }

} // namespace

// The result keeps the sign of z in perspective, so it is negative behind the camera; orthographic
// views ignore z. At 60 degrees and z = 10 it is 10 * tan(30°), about 5.77 units.
float CameraView::HalfHeightAt(float z) const {
    if (orthographic) return std::max(orthographicSize, 1e-6f);
    float fov = std::clamp(fieldOfView, 1e-3f, 179.0f);
    return z * std::tan(fov * 0.5f * Mathf::Deg2Rad);
}

Vector3 CameraView::WorldToViewportPoint(Vector3 world) const {
    Vector3 c = Quaternion::Inverse(rotation) * (world - position);
    float halfH = HalfHeightAt(orthographic ? 1.0f : SafeDepth(c.z));
    float halfW = halfH * aspect();
    // Offsets from the view's axis become fractions around the centre: with a half height of 5,
    // c.y = 2.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    return {0.5f + 0.5f * c.x / halfW, 0.5f + 0.5f * c.y / halfH, c.z};
}

Vector3 CameraView::ViewportToWorldPoint(Vector3 viewport) const {
    float halfH = HalfHeightAt(orthographic ? 1.0f : viewport.z);
    float halfW = halfH * aspect();
    Vector3 c{(viewport.x * 2.0f - 1.0f) * halfW, (viewport.y * 2.0f - 1.0f) * halfH, viewport.z};
    return position + rotation * c;
}

Vector3 CameraView::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {pixelRect.x + v.x * pixelRect.width, pixelRect.y + v.y * pixelRect.height, v.z};
}

Vector3 CameraView::ScreenToWorldPoint(Vector3 screen) const {
    // An empty viewport divides by 1 instead of 0, which keeps the result finite.
    float w = pixelRect.width > 0 ? pixelRect.width : 1.0f;
    float h = pixelRect.height > 0 ? pixelRect.height : 1.0f;
    return ViewportToWorldPoint({(screen.x - pixelRect.x) / w, (screen.y - pixelRect.y) / h, screen.z});
}

Ray CameraView::ScreenPointToRay(Vector2 screen) const {
    Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    // Orthographic rays all run parallel to the view; perspective rays fan out from the camera's
    // position.
    if (orthographic) return Ray(origin, forward());
    return Ray(origin, origin - position);
}

float CameraView::PixelsPerUnitAt(float z) const {
    float halfH = HalfHeightAt(orthographic ? 1.0f : std::max(z, 1e-6f));
    // For an orthographic size of 5 and a viewport 1080 pixels high this is 1080 / 10 = 108.
    return pixelRect.height / (2.0f * halfH);
}

} // namespace Engine

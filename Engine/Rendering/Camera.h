// Camera: looks along its object's forward axis and draws the layers of its culling mask into its
// viewport; converts between world, viewport and screen points.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Rect.h"
#include "Engine/Rendering/CameraView.h"

namespace Engine {

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public Component {
public:
    bool orthographic = false;
    float orthographicSize = 5.0f;    // half the view's height in world units, > 0
    float fieldOfView = 60.0f;        // vertical, degrees, 1e-3..179
    float nearClipPlane = 0.3f;       // world units, > 0; nearer points are not drawn
    float farClipPlane = 1000.0f;     // world units, > near; farther points are not drawn
    // A layer is drawn when its bit is set: -1 draws all 32 layers, 0 none, 0x7FFFFFFF all but 31.
    int32_t cullingMask = -1;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;               // cameras draw in increasing depth; later ones on top
    Rect rect{0, 0, 1, 1};            // viewport, 0..1 of the screen from its bottom-left

    // The first enabled camera (in creation order) whose object is tagged "MainCamera", or null.
    [[nodiscard]] static Camera* main();
    // Enabled cameras of the current runtime by increasing depth, then creation order.
    [[nodiscard]] static std::vector<Camera*> allCameras();

    [[nodiscard]] bool DrawsLayer(int layer) const { return (static_cast<uint32_t>(cullingMask) >> layer) & 1u; }
    // The projection now, for the current screen size.
    [[nodiscard]] CameraView view() const;
    [[nodiscard]] Rect pixelRect() const { return view().pixelRect; }
    [[nodiscard]] int pixelWidth() const;
    [[nodiscard]] int pixelHeight() const;
    [[nodiscard]] float aspect() const { return view().aspect(); }

    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const { return view().WorldToScreenPoint(world); }
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const { return view().ScreenToWorldPoint(screen); }
    [[nodiscard]] Vector3 WorldToViewportPoint(Vector3 world) const { return view().WorldToViewportPoint(world); }
    [[nodiscard]] Vector3 ViewportToWorldPoint(Vector3 viewport) const { return view().ViewportToWorldPoint(viewport); }
    [[nodiscard]] Ray ScreenPointToRay(Vector2 screen) const { return view().ScreenPointToRay(screen); }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine

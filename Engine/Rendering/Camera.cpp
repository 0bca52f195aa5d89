// Cameras: the main camera, the enabled set and the projection of the current screen.
#include "Engine/Rendering/Camera.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Graphics.h"

namespace Engine {

// Lists enabled cameras with the runtime's Graphics and answers queries from that list. main and
// allCameras scan it for the current runtime, while view copies one camera's pose, projection
// settings and pixel area into a CameraView.
void Camera::OnEnable() { Graphics::Of(runtime()).AddCamera(*this); }
void Camera::OnDisable() { Graphics::Of(runtime()).RemoveCamera(*this); }

Camera* Camera::main() {
    // Among several tagged cameras the lowest instanceId wins, whatever their order in the list;
    // null if there is none.
    Camera* found = nullptr;
    for (Camera* c : Graphics::Of(Runtime::Current()).cameras())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera") && (!found || c->instanceId() < found->instanceId()))
            found = c;
    return found;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    for (Camera* c : Graphics::Of(Runtime::Current()).cameras())
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    // Lower depth comes first, and instanceId settles ties.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->instanceId() < b->instanceId();
    });
    return cameras;
}

CameraView Camera::view() const {
    const Graphics& graphics = Graphics::Of(runtime());
    float w = static_cast<float>(graphics.screenWidth());
    float h = static_cast<float>(graphics.screenHeight());
    CameraView v;
    v.position = transform().position();
    v.rotation = transform().rotation();
    v.orthographic = orthographic;
    v.orthographicSize = orthographicSize;
    v.fieldOfView = fieldOfView;
    v.nearClipPlane = nearClipPlane;
    v.farClipPlane = farClipPlane;
    // rect holds fractions of the screen: x 0.5 and width 0.5 on 800 pixels give 400 and 400.
    v.pixelRect = Rect(rect.x * w, rect.y * h, rect.width * w, rect.height * h);
    return v;
}

// Rounds to nearest, so 399.9 counts as 400 where a plain cast would give 399.
int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

} // namespace Engine

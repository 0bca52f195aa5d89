// UIRaycaster: which user-interface graphics lie under a screen point, topmost first — overlay
// canvases by decreasing sorting order, then world canvases nearest first; within a canvas later
// graphics in hierarchy order lie on top. Only active, enabled raycast targets count, outside
// masks that hide them, and not below a group that lets raycasts through.
#pragma once

#include <vector>

#include "Engine/Math/Vector2.h"

namespace Engine {

class GameObject;
class Runtime;

class UIRaycaster {
public:
    [[nodiscard]] static std::vector<GameObject*> RaycastAll(Runtime& runtime, Vector2 screenPoint);
    // The topmost raycast target under the point, or null.
    [[nodiscard]] static GameObject* Raycast(Runtime& runtime, Vector2 screenPoint);
};

} // namespace Engine

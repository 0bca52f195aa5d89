// CanvasGroup: fades, disables and lets pointer events pass through a whole subtree of a user
// interface at once.
#pragma once

#include "Engine/Core/Component.h"

namespace Engine {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;               // multiplies the alpha of every graphic below, 0..1
    bool interactable = true;         // false makes every selectable below non-interactable
    bool blocksRaycasts = true;       // false lets pointer events through to what lies beneath

    // The product of the alphas of the enabled groups from `object` up (1 with none).
    [[nodiscard]] static float AlphaAt(const GameObject& object);
    [[nodiscard]] static bool InteractableAt(const GameObject& object);
    [[nodiscard]] static bool BlocksRaycastsAt(const GameObject& object);
};

} // namespace Engine

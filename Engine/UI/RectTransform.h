// RectTransform: the rectangle of a user-interface object — anchors in its parent's rectangle,
// pivot, size and anchored position — beside the object's Transform.
//
// The Transform stays the one truth about where the object is: the rectangle drives its local
// position from the parent's rectangle (so under a canvas over the screen, Transform::position
// is the object's screen point in pixels from the bottom-left), and a move of the Transform made
// directly (SetPosition, SetParent, a tween) is read back as a new anchored position. When the
// parent's rectangle changes (a resize, a new screen size) the object keeps its anchored position
// and moves with its anchors. Positions are brought up to date by every call below and by the
// frame's drawing and pointer passes.
#pragma once

#include <array>

#include "Engine/Core/Component.h"
#include "Engine/Math/Rect.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class Camera;
class Canvas;

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public Component {
public:
    // --- Layout, all in the parent's local units. Anchors and pivot are 0..1 from the bottom-left.
    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 pivot() const { return _pivot; }
    Vector2 sizeDelta() const { return _sizeDelta; }
    // The pivot's offset from the anchor reference point (the anchors' point at the pivot).
    Vector2 anchoredPosition() const;
    void SetAnchorMin(Vector2 anchor);
    void SetAnchorMax(Vector2 anchor);
    void SetAnchors(Vector2 min, Vector2 max);
    // Moves the rectangle so the pivot stays where it is on the screen.
    void SetPivot(Vector2 pivot);
    void SetSizeDelta(Vector2 sizeDelta);
    void SetAnchoredPosition(Vector2 position);
    // The lower-left and upper-right corners relative to their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 offset);
    void SetOffsetMax(Vector2 offset);
    // Sets the size along one axis, whatever the anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // The rectangle in this object's local space (the pivot at the origin).
    [[nodiscard]] Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right corners in world space.
    [[nodiscard]] std::array<Vector3, 4> GetWorldCorners() const;

    // The point of this rectangle's plane under a screen point, in local space; `camera` is
    // null for a canvas over the screen. False when the plane is seen edge-on.
    [[nodiscard]] bool ScreenPointToLocalPoint(Vector2 screenPoint, const Camera* camera, Vector2& localPoint) const;
    [[nodiscard]] bool ContainsScreenPoint(Vector2 screenPoint, const Camera* camera) const;

    // The rectangle of the parent, or null at the top of a user interface.
    [[nodiscard]] RectTransform* parentRect() const;
    // The canvas at the top of this user interface, or null.
    [[nodiscard]] Canvas* rootCanvas() const;

    // Brings the Transform and the anchored position into agreement (see the file comment).
    void Sync() const;

private:
    friend class Canvas;

    Vector2 AnchorReference() const;
    Vector2 AnchorReference(const RectTransform* parent) const;
    Vector2 ParentSize() const;
    // At the top of a user interface (no parent rectangle), a canvas over the screen covers it.
    void FitScreenAtTop(const RectTransform* parent) const;
    void Apply() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.0f, 100.0f};

    // What Sync last agreed with the Transform.
    mutable Vector2 _anchored;
    mutable Vector2 _syncedLocal;
    mutable Vector2 _syncedReference;
    mutable const Transform* _syncedParent = nullptr;
    mutable bool _synced = false;
};

} // namespace Engine

// ScrollRect: a scroll view — dragging moves its content rectangle inside the viewport,
// horizontally and/or vertically, optionally kept inside it, with inertia after the release.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Events/Event.h"
#include "Engine/Math/Rect.h"
#include "Engine/UI/PointerHandlers.h"

namespace Engine {

class RectTransform;

enum class ScrollMovement { Unrestricted, Clamped };

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;   // null: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second, 0..1
    Event<Vector2> onValueChanged;    // the normalized position after every move

    // 0..1 along each axis: 0 shows the content's left / bottom edge, 1 its right / top edge.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    Vector2 velocity() const { return _velocity; }
    void StopMovement() { _velocity = {}; }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void LateUpdate() override;

private:
    [[nodiscard]] RectTransform* View() const;
    // Content bounds and viewport bounds in the viewport's local space.
    [[nodiscard]] bool Bounds(Rect& contentBounds, Rect& viewBounds) const;
    Vector2 ClampOffset(Vector2 anchored) const;
    void MoveContent(Vector2 anchored);
    [[nodiscard]] bool LocalPoint(const PointerEventData& data, Vector2& local) const;

    bool _dragging = false;
    Vector2 _pointerStart;
    Vector2 _contentStart;
    Vector2 _previousPosition;
    Vector2 _velocity;                // content units per second
};

} // namespace Engine

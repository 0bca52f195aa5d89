// Scroll views.
#include "Engine/UI/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

// Turns drags of the pointer into new anchored positions of the content. OnBeginDrag notes the
// press point and where the content stood, OnDrag places the content at that start plus the
// pointer's travel, and LateUpdate measures the speed during the drag, then lets the content coast
// on it. These and SetNormalizedPosition all move the content through MoveContent, which raises
// the event. Clamping and the normalized position both rest on Bounds, which measures content and
// viewport in one space.
RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::LocalPoint(const PointerEventData& data, Vector2& local) const {
    RectTransform* view = View();
    if (!view) return false;
    Canvas* canvas = view->rootCanvas();
    return view->ScreenPointToLocalPoint(data.position, canvas ? canvas->eventCamera() : nullptr, local);
}

bool ScrollRect::Bounds(Rect& contentBounds, Rect& viewBounds) const {
    RectTransform* view = View();
    RectTransform* c = content.get();
    if (!view || !c) return false;
    // The inverted start lets the first corner set all four limits. Taking the extremes of the
    // corners gives an upright box even when the content is rotated or scaled against the
    // viewport.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector3& corner : c->GetWorldCorners()) {
        Vector3 p = view->transform().InverseTransformPoint(corner);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    contentBounds = Rect(x0, y0, x1 - x0, y1 - y0);
    viewBounds = view->rect();
    return true;
}

// Returns the correction to add to a proposed position, not the position itself, and moves
// nothing. With a view spanning 0..100 and a content 300 wide, a proposed left edge at 10 gives
// -10, and one at -250 (right edge at 50) gives +50.
Vector2 ScrollRect::ClampOffset(Vector2 anchored) const {
    Rect cb, vb;
    if (!Bounds(cb, vb)) return {};
    // The content's parent is the viewport (as scroll views are built), so anchored units and
    // viewport units agree.
    Vector2 shift = anchored - content->anchoredPosition();
    cb.x += shift.x;
    cb.y += shift.y;
    Vector2 offset;
    if (horizontal) {
        // Size is tested first: a content 50 wide in a view of 100 always leaves a gap, so the
        // edge tests alone would throw it from one side to the other.
        if (cb.width <= vb.width) offset.x = vb.xMin() - cb.xMin(); // a narrow content stays at the left
        else if (cb.xMin() > vb.xMin()) offset.x = vb.xMin() - cb.xMin();
        else if (cb.xMax() < vb.xMax()) offset.x = vb.xMax() - cb.xMax();
    }
    if (vertical) {
        if (cb.height <= vb.height) offset.y = vb.yMax() - cb.yMax(); // a short content stays at the top
        else if (cb.yMin() > vb.yMin()) offset.y = vb.yMin() - cb.yMin();
        else if (cb.yMax() < vb.yMax()) offset.y = vb.yMax() - cb.yMax();
    }
    return offset;
}

// An unchanged position returns early, so a still pointer or a content held at its edge raises no
// event.
void ScrollRect::MoveContent(Vector2 anchored) {
    RectTransform* c = content.get();
    if (!c || c->anchoredPosition() == anchored) return;
    c->SetAnchoredPosition(anchored);
    onValueChanged.Invoke(normalizedPosition());
}

Vector2 ScrollRect::normalizedPosition() const {
    Rect cb, vb;
    if (!Bounds(cb, vb)) return {};
    // The share of the hidden length already scrolled past: content 300, view 100 and a left edge
    // 50 below the view's give 50 / 200 = 0.25. It leaves 0..1 when the content is past an edge.
    auto along = [](float cMin, float cSize, float vMin, float vSize) {
        return cSize > vSize ? (vMin - cMin) / (cSize - vSize) : 0.0f;
    };
    return {along(cb.xMin(), cb.width, vb.xMin(), vb.width), along(cb.yMin(), cb.height, vb.yMin(), vb.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    Rect cb, vb;
    if (!Bounds(cb, vb)) return;
    Vector2 anchored = content->anchoredPosition();
    // The inverse of normalizedPosition: 0.25 puts the left edge at -50 in the same example, and
    // the difference from the present edge is added. An axis on which the content fits is left
    // alone.
    if (cb.width > vb.width) anchored.x += (vb.xMin() - position.x * (cb.width - vb.width)) - cb.xMin();
    if (cb.height > vb.height) anchored.y += (vb.yMin() - position.y * (cb.height - vb.height)) - cb.yMin();
    MoveContent(anchored);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (data.button != 0 || !content || !isActiveAndEnabled()) return;
    // From the press, not from where the drag threshold was passed: the content follows the finger.
    PointerEventData atPress = data;
    atPress.position = data.pressPosition;
    Vector2 local;
    if (!LocalPoint(atPress, local)) return;
    // Set only once the press point is known, so OnDrag can't work from the start of an earlier
    // drag.
    _dragging = true;
    _pointerStart = local;
    _contentStart = content->anchoredPosition();
    _previousPosition = _contentStart;
    _velocity = {};
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!_dragging || data.button != 0 || !content) return;
    Vector2 local;
    if (!LocalPoint(data, local)) return;
    // Measured from the press rather than from the last event, so clamping loses nothing: after
    // overrunning an edge, the content moves again only when the pointer has come back as far.
    Vector2 delta = local - _pointerStart;
    Vector2 position = _contentStart;
    if (horizontal) position.x += delta.x;
    if (vertical) position.y += delta.y;
    if (movementType == ScrollMovement::Clamped) position += ClampOffset(position);
    MoveContent(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button == 0) _dragging = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    float dt = runtime().time().unscaledDeltaTime;
    // The time step divides the travel below, so a zero step must leave here.
    if (!c || dt <= 0.0f) return;
    Vector2 position = c->anchoredPosition();
    if (_dragging) {
        // The release speed: smoothed over the last frames of the drag.
        Vector2 frameVelocity = (position - _previousPosition) / dt;
        _velocity = Vector2::Lerp(_velocity, frameVelocity, dt * 10.0f);
    } else if (inertia && _velocity.sqrMagnitude() > 0.0f) {
        // The power makes the slowdown independent of the frame rate: at 0.135, two steps of half
        // a second each keep about 0.367 of the speed, together 0.135.
        _velocity *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        // A decay by shares only creeps towards zero, so below one unit per second the glide ends.
        if (_velocity.magnitude() < 1.0f) _velocity = {};
        Vector2 next = position + _velocity * dt;
        if (!horizontal) next.x = position.x;
        if (!vertical) next.y = position.y;
        if (movementType == ScrollMovement::Clamped) {
            Vector2 offset = ClampOffset(next);
            // Only the axis that met an edge stops; the other glides on.
            if (offset.x != 0.0f) _velocity.x = 0.0f;
            if (offset.y != 0.0f) _velocity.y = 0.0f;
            next += offset;
        }
        MoveContent(next);
        position = next;
    } else {
        // Drops leftover speed, so switching inertia on later doesn't resume an old glide.
        _velocity = {};
    }
    _previousPosition = position;
}

} // namespace Engine

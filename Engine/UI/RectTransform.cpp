// Rectangle layout over the Transform.
#include "Engine/UI/RectTransform.h"

#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/UI/Canvas.h"

namespace Engine {
namespace {

// Lays out a rectangle relative to its parent's and keeps the Transform's local position in step
// with it. That position is a reference point, found from the anchors and pivot within the parent
// rectangle, plus the anchored offset; the size is worked out on demand by rect(), which asks the
// parents in turn. Sync compares the Transform with what it last saw to take in moves made from
// outside, and Apply writes the position back. Setters call Sync before they change a field, so
// that such a move is not lost. On an object without a parent rectangle, a canvas there first
// applies the screen.
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

} // namespace

RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (Transform* t = &transform(); t; t = t->parent()) {
        // Overwritten on the way up, so the topmost canvas wins. The walk ends at the first object
        // without a RectTransform, after looking for a canvas on it.
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
        if (!t->gameObject().GetComponent<RectTransform>()) break;
    }
    return found;
}

Vector2 RectTransform::ParentSize() const {
    RectTransform* parent = parentRect();
    return parent ? parent->rect().size() : Vector2{};
}

Vector2 RectTransform::AnchorReference() const { return AnchorReference(parentRect()); }

Vector2 RectTransform::AnchorReference(const RectTransform* parent) const {
    if (!parent) return {};
    Rect r = parent->rect();
    Vector2 min = r.position() + Mul(r.size(), _anchorMin);
    Vector2 max = r.position() + Mul(r.size(), _anchorMax);
    // In a parent spanning -100 to 100, anchors 0.25 and 0.75 give -50 and 50, and a pivot of 0.5
    // picks 0. With equal anchors the pivot makes no difference.
    return Lerp2(min, max, _pivot);
}

void RectTransform::FitScreenAtTop(const RectTransform* parent) const {
    if (parent) return; // only the top of a user interface is fitted to the screen
    // Layout is brought up to date by const reads as well, hence the cast.
    if (Canvas* canvas = gameObject().GetComponent<Canvas>()) canvas->ApplyScreen(const_cast<RectTransform&>(*this));
}

void RectTransform::Sync() const {
    const RectTransform* parentRt = parentRect();
    // Comes before the local position is read, so that anything the canvas changes is seen below.
    FitScreenAtTop(parentRt);
    const Transform* parent = transform().parent();
    Vector3 local = transform().localPosition();
    Vector2 local2{local.x, local.y};
    Vector2 reference = AnchorReference(parentRt);
    // An outside move is measured from the old reference, which held when it was made: with the
    // old reference at 0 and the new one at 50, a move to 30 gives an offset of 30, and Apply then
    // places the object at 80.
    if (!_synced || parent != _syncedParent) {
        // First sight, or a new parent (the Transform has already placed the object under it).
        _anchored = local2 - reference;
    } else if (local2 != _syncedLocal) {
        // Moved through the Transform since the last sync.
        _anchored = local2 - _syncedReference;
    }
    // If nothing moved, the offset is unchanged and the object follows the new reference, as when
    // its parent is resized.
    _syncedParent = parent;
    _syncedReference = reference;
    _synced = true;
    Apply();
}

void RectTransform::Apply() const {
    Vector2 target = _syncedReference + _anchored;
    Vector3 local = transform().localPosition();
    // Writes only on a difference, and keeps z, which layout does not control.
    if (Vector2{local.x, local.y} != target) transform().SetLocalPosition({target.x, target.y, local.z});
    // Read back instead of reusing the target, so the next Sync compares with what the Transform
    // really holds and does not mistake a rounding difference for a move.
    Vector3 now = transform().localPosition();
    _syncedLocal = {now.x, now.y};
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return _anchored;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    Sync();
    _anchored = position;
    Apply();
}

void RectTransform::SetAnchorMin(Vector2 anchor) { SetAnchors(anchor, _anchorMax); }
void RectTransform::SetAnchorMax(Vector2 anchor) { SetAnchors(_anchorMin, anchor); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Sync();
    _anchorMin = min;
    _anchorMax = max;
    // The offset is kept while the reference changes, so new anchors move the rectangle.
    _syncedReference = AnchorReference();
    Apply();
}

void RectTransform::SetPivot(Vector2 pivot) {
    Sync();
    // Keep the rectangle in place: the pivot point moves within it.
    Vector2 size = rect().size();
    Vector2 shift = Mul(pivot - _pivot, size);
    _pivot = pivot;
    Vector2 reference = AnchorReference();
    Vector2 oldPivotPoint = _syncedReference + _anchored;
    // For a width of 100, a pivot going from 0 to 0.5 shifts by 50: a pivot point at 20 moves to
    // 70, and the left edge stays at 20. The new reference is subtracted because it also depends
    // on the pivot when the anchors are apart.
    _anchored = oldPivotPoint + shift - reference;
    _syncedReference = reference;
    Apply();
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    Sync();
    // No Apply is needed, because the pivot's position does not depend on the object's own size.
    _sizeDelta = sizeDelta;
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(_sizeDelta, _pivot); }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(_sizeDelta, Vector2::one() - _pivot); }

void RectTransform::SetOffsetMin(Vector2 offset) {
    // The opposite corner is read first and stays fixed. With corners at -50 and 50 and pivot 0.5,
    // a new minimum of -20 gives size 70 and position 15.
    Vector2 max = offsetMax();
    Vector2 size = max - offset;
    SetSizeDelta(size);
    SetAnchoredPosition(offset + Mul(size, _pivot));
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    Vector2 min = offsetMin();
    Vector2 size = offset - min;
    SetSizeDelta(size);
    SetAnchoredPosition(min + Mul(size, _pivot));
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    Vector2 parent = ParentSize();
    Vector2 delta = _sizeDelta;
    // The anchors already supply part of the size: for 300 in a parent 400 wide with anchors 0 and
    // 1, the delta is -100.
    if (axis == RectAxis::Horizontal) delta.x = size - parent.x * (_anchorMax.x - _anchorMin.x);
    else delta.y = size - parent.y * (_anchorMax.y - _anchorMin.y);
    SetSizeDelta(delta);
}

Rect RectTransform::rect() const {
    const RectTransform* parent = parentRect();
    FitScreenAtTop(parent);
    // A parent 400 wide, anchors 0 and 1 and a delta of -20 give 380. Without a parent rectangle
    // the size is the delta alone.
    Vector2 size = Mul(parent ? parent->rect().size() : Vector2{}, _anchorMax - _anchorMin) + _sizeDelta;
    // The local origin lies at the pivot, so a width of 100 with pivot 0.5 starts at -50.
    return Rect(-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Sync();
    Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
            t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, const Camera* camera, Vector2& localPoint) const {
    Sync();
    // Without a camera, screen pixels serve directly as world x and y, and a plane on either side
    // of z = 0 is accepted.
    Ray ray = camera ? camera->ScreenPointToRay(screenPoint) : Ray({screenPoint.x, screenPoint.y, 0}, Vector3::forward());
    // Intersect the line of the ray with the rectangle's plane (local z = 0).
    const Transform& t = transform();
    Vector3 normal = t.forward();
    float facing = Vector3::Dot(ray.direction, normal);
    // A ray parallel to the plane never meets it, and dividing by facing would blow up; localPoint
    // is then left untouched.
    if (std::fabs(facing) < 1e-6f) return false;
    float distance = Vector3::Dot(t.position() - ray.origin, normal) / facing;
    if (camera && distance < 0.0f) return false; // behind the camera
    Vector3 local = t.InverseTransformPoint(ray.GetPoint(distance));
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint, const Camera* camera) const {
    Vector2 local;
    // The test is made in local space, so a rotated or scaled rectangle is tested by its true
    // shape and not by its bounds on the screen.
    if (!ScreenPointToLocalPoint(screenPoint, camera, local)) return false;
    Rect r = rect();
    // Inclusive on all edges, so a point on a shared border hits the topmost of the two.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

} // namespace Engine

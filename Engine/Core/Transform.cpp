// Transform hierarchy and world-pose cache.
#include "Engine/Core/Transform.h"

#include <algorithm>
#include <cassert>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/HierarchyVersion.h"
#include "Engine/Core/Scene.h"
#include "Engine/Debug/Log.h"

namespace Engine {

namespace {
// Where `child` stands among `siblings`, looked for from both ends at once: a child taken out is
// often the newest (a pool handing back what it took last) or the oldest (an effect that ran its
// time), and a crowd's parent holds hundreds.
std::vector<Transform*>::iterator FindSibling(std::vector<Transform*>& siblings, const Transform* child) {
    // `front` and `back` bound the half-open range still untested. Four siblings are tested in the
    // order 0, 3, 1, 2, and a missing child gives end().
    auto front = siblings.begin();
    auto back = siblings.end();
    while (front != back) {
        if (*front == child) return front;
        // An odd count ends here. Without the break, `back` would step below `front` and the loop
        // would run out of the range.
        if (++front == back) break;
        if (*--back == child) return back;
    }
    return siblings.end();
}
} // namespace

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

Transform& Transform::GetChild(int index) const {
    // The check disappears when NDEBUG is defined and the indexing below is unchecked, so callers
    // must pass a valid index.
    assert(index >= 0 && index < childCount() && "child index out of range");
    return *_children[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* siblings = nullptr;
    std::vector<Transform*> roots;
    if (_parent) {
        siblings = &_parent->_children;
    } else {
        // Roots are held as GameObject pointers, so their transforms are copied into a temporary
        // list that the same search can use; each call on a root costs a pass over the scene's
        // roots.
        for (GameObject* go : _gameObject->scene().rootObjects()) roots.push_back(&go->transform());
        siblings = &roots;
    }
    auto it = std::find(siblings->begin(), siblings->end(), this);
    return static_cast<int>(it - siblings->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (_parent) {
        auto& siblings = _parent->_children;
        // The erase needs a real element, so it relies on the parent's `_children` listing every
        // transform that has that `_parent`.
        siblings.erase(FindSibling(siblings, this));
        // The index counts places among the remaining siblings, since this one is already out.
        // With four children, index 4 becomes 3, the last place.
        index = std::clamp(index, 0, static_cast<int>(siblings.size()));
        siblings.insert(siblings.begin() + index, this);
        HierarchyVersion::Raise();
    } else {
        _gameObject->scene().MoveRoot(*_gameObject, index);
    }
}

void Transform::SetAsLastSibling() {
    // Passes the count with this object still included, one past the last place, and leaves the
    // clamp after removal to bring it back.
    SetSiblingIndex(_parent ? _parent->childCount() : static_cast<int>(_gameObject->scene().rootObjects().size()));
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // Only direct children are compared, and the first match is final: if two children are
        // called "Body", a "Head" under the second is not found through "Body/Head".
        for (Transform* child : current->_children) {
            if (child->_gameObject->name() == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        // "Body/Head" leaves "Head" for the next round. "Body/" leaves nothing and so finds the
        // same child as "Body".
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path skips the loop and returns this transform itself.
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& other) const {
    // The walk starts at this transform, so it counts as a child of itself; SetParent relies on
    // that to refuse itself as parent.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

// Takes the transform out of its sibling or root list but leaves its local values and dirty flags
// alone. AttachTo must follow to put it back into a list.
void Transform::Detach() {
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(FindSibling(siblings, this));
        _parent = nullptr;
        HierarchyVersion::Raise();
    } else {
        _gameObject->scene().RemoveRoot(*_gameObject);
    }
}

void Transform::AttachTo(Transform* parent, int index) {
    _parent = parent;
    if (parent) {
        // A clean child may not sit under a parent whose flag says all children are dirty: the
        // parent's next Invalidate would stop early and leave this child with a stale pose.
        if (!_dirty) parent->_childrenDirty = false;
        auto& siblings = parent->_children;
        // A negative index appends, and one that is too large is cut to the end.
        index = index < 0 ? static_cast<int>(siblings.size()) : std::min(index, static_cast<int>(siblings.size()));
        siblings.insert(siblings.begin() + index, this);
        HierarchyVersion::Raise();
    } else {
        _gameObject->scene().AddRoot(*_gameObject, index);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Setting the same parent again does nothing, so the sibling place is kept too.
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(*this)) {
        Debug::LogError("SetParent: an object cannot become a child of itself or of its descendants");
        return;
    }
    // The destroy pass has collected a dying subtree: nothing moves into or out of it.
    if (_gameObject->_beingDestroyed) {
        Debug::LogError("SetParent: '" + _gameObject->name() + "' is being destroyed and cannot move");
        return;
    }
    if (parent && parent->_gameObject->_beingDestroyed) {
        Debug::LogError("SetParent: cannot move '" + _gameObject->name() + "' under '" + parent->_gameObject->name() +
                        "', which is being destroyed: choose a live parent");
        return;
    }
    // The world pose must be read before Detach, while the old parent still defines it. The reads
    // also clean this transform, so the Invalidate at the end does not return at its first test.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();

    Detach();
    // The scene changes between the two steps because Detach looks up the old scene to remove a
    // root from its list.
    if (parent && &parent->_gameObject->scene() != &_gameObject->scene()) _gameObject->MoveToScene(parent->_gameObject->scene());
    AttachTo(parent, -1);

    if (worldPositionStays) {
        if (parent) {
            Quaternion inverse = Quaternion::Inverse(parent->rotation());
            Vector3 parentScale = parent->lossyScale();
            // A parent scale of 0 on an axis cannot be undone, so the local value there becomes 0
            // instead of infinity or NaN, and the world value on that axis is not kept.
            auto divide = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
            Vector3 local = inverse * (worldPosition - parent->position());
            // With an unrotated parent at x = 10 and scale 2, a world x of 14 gives a local x of
            // (14 - 10) / 2 = 2.
            _localPosition = {divide(local.x, parentScale.x), divide(local.y, parentScale.y), divide(local.z, parentScale.z)};
            _localRotation = Quaternion::Normalize(inverse * worldRotation);
            _localScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                           divide(worldScale.z, parentScale.z)};
        } else {
            _localPosition = worldPosition;
            _localRotation = worldRotation;
            _localScale = worldScale;
        }
    }
    // Needed even when the local values are unchanged, because the new parent gives them a
    // different world pose.
    Invalidate();
    _gameObject->RefreshActiveInHierarchy();
}

// Has to follow every change to a local value. Several writes with no world read between them walk
// the subtree at most once, as the later calls return at the first flag.
void Transform::Invalidate() {
    if (_dirty) return; // the invariant says the subtree is dirty already
    _dirty = true;
    if (_childrenDirty) return; // and so are the children, and below them
    _childrenDirty = true;
    for (Transform* child : _children) child->Invalidate();
}

void Transform::UpdateWorld() const {
    if (!_dirty) return;
    if (_parent) {
        // Recursion climbs until it meets a clean ancestor or the root, then the poses are worked
        // out from the top down. Siblings along the way stay dirty until they are read themselves.
        _parent->UpdateWorld();
        _parent->_childrenDirty = false; // this child is about to be clean
        _worldRotation = _parent->_worldRotation * _localRotation;
        _worldScale = Vector3::Scale(_parent->_worldScale, _localScale);
        // The offset is scaled, then rotated, then moved: an unrotated parent at x = 10 with scale
        // 2 puts a local x of 3 at 16.
        _worldPosition = _parent->_worldPosition + _parent->_worldRotation * Vector3::Scale(_parent->_worldScale, _localPosition);
    } else {
        _worldRotation = _localRotation;
        _worldScale = _localScale;
        _worldPosition = _localPosition;
    }
    _dirty = false;
}

void Transform::SetLocalPosition(Vector3 position) {
    _localPosition = position;
    Invalidate();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    // Normalizing on each write keeps rounding errors from building up when rotations are
    // multiplied over and over, as Rotate does.
    _localRotation = Quaternion::Normalize(rotation);
    Invalidate();
}

void Transform::SetLocalScale(Vector3 scale) {
    _localScale = scale;
    Invalidate();
}

void Transform::SetLocalPositionAndRotation(Vector3 position, Quaternion rotation) {
    _localPosition = position;
    _localRotation = Quaternion::Normalize(rotation);
    Invalidate();
}

Vector3 Transform::position() const {
    UpdateWorld();
    return _worldPosition;
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return _worldRotation;
}

Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return _worldScale;
}

void Transform::SetPosition(Vector3 position) {
    // The parent's own lookup brings its pose up to date first. On an axis where the parent's
    // scale is 0 the local position becomes 0.
    _localPosition = _parent ? _parent->InverseTransformPoint(position) : position;
    Invalidate();
}

void Transform::SetRotation(Quaternion rotation) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    _localRotation = Quaternion::Normalize(_parent ? Quaternion::Inverse(_parent->rotation()) * rotation : rotation);
    Invalidate();
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    // As SetPosition then SetRotation, with the parent's pose brought up to date once.
    if (_parent) {
        _parent->UpdateWorld();
        const Quaternion inverse = Quaternion::Inverse(_parent->_worldRotation);
        const Vector3 local = inverse * (position - _parent->_worldPosition);
        const Vector3 scale = _parent->_worldScale;
        auto divide = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        _localPosition = {divide(local.x, scale.x), divide(local.y, scale.y), divide(local.z, scale.z)};
        _localRotation = Quaternion::Normalize(inverse * rotation);
    } else {
        _localPosition = position;
        _localRotation = Quaternion::Normalize(rotation);
    }
    Invalidate();
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    Vector3 direction = worldPosition - position();
    // The length is squared, so 1e-12 means closer than a millionth of a unit, where the direction
    // is too short to be meaningful.
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    // TransformDirection rotates without scaling, so a Self step keeps its length in world units
    // whatever this object's scale.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion delta = Quaternion::Euler(eulerDegrees);
    // The factor order chooses the axes: the delta on the right turns about the object's own axes,
    // on the left about the world's.
    if (relativeTo == Space::Self) SetLocalRotation(_localRotation * delta);
    else SetRotation(delta * rotation());
}

Vector3 Transform::TransformPoint(Vector3 point) const {
    UpdateWorld();
    // At x = 1 with scale 2 and no rotation, a point at 3 lands at 1 + 2 * 3 = 7.
    return _worldPosition + _worldRotation * Vector3::Scale(_worldScale, point);
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    UpdateWorld();
    // Undoes TransformPoint in reverse order: move, rotation, then scale. In that example 7 goes
    // to 6, then back to 3.
    Vector3 local = Quaternion::Inverse(_worldRotation) * (point - _worldPosition);
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {divide(local.x, _worldScale.x), divide(local.y, _worldScale.y), divide(local.z, _worldScale.z)};
}

Vector3 Transform::TransformVector(Vector3 vector) const {
    UpdateWorld();
    // Position is left out, so this suits offsets between points; unlike TransformDirection it
    // applies the scale.
    return _worldRotation * Vector3::Scale(_worldScale, vector);
}

Vector3 Transform::InverseTransformVector(Vector3 vector) const {
    UpdateWorld();
    Vector3 local = Quaternion::Inverse(_worldRotation) * vector;
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    // An axis with scale 0 yields 0, so a round trip through TransformVector loses that component.
    return {divide(local.x, _worldScale.x), divide(local.y, _worldScale.y), divide(local.z, _worldScale.z)};
}

} // namespace Engine

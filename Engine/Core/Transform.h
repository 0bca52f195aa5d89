// Position, rotation and scale of a scene object, and its place in the hierarchy.
#pragma once

#include <string_view>
#include <vector>

#include "Engine/Core/Object.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class GameObject;

enum class Space { World, Self };

class Transform : public Object {
public:
    explicit Transform(GameObject& owner) : _gameObject(&owner) {}

    GameObject& gameObject() const { return *_gameObject; }

    // --- Hierarchy. Children are kept in sibling order; that order is the hierarchy order.
    Transform* parent() const { return _parent; }
    [[nodiscard]] Transform& root();
    // Moves this object under `parent` (null: to the root of its scene). With
    // worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    [[nodiscard]] Transform& GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A descendant by name path ("Body/Head"), or null.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    // True if this is `other` or lies below it.
    [[nodiscard]] bool IsChildOf(const Transform& other) const;

    // --- Local space (relative to the parent).
    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position);
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation);
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale);
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation);

    // --- World space.
    Vector3 position() const;
    void SetPosition(Vector3 position);
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    // World scale as the product of the local scales (no shear).
    [[nodiscard]] Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    // Turns so that forward points at the target; a target at this position changes nothing.
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }
    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);

    [[nodiscard]] Vector3 TransformPoint(Vector3 point) const;
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 point) const;
    [[nodiscard]] Vector3 TransformDirection(Vector3 direction) const { return rotation() * direction; }
    [[nodiscard]] Vector3 InverseTransformDirection(Vector3 direction) const { return Quaternion::Inverse(rotation()) * direction; }
    [[nodiscard]] Vector3 TransformVector(Vector3 vector) const;
    [[nodiscard]] Vector3 InverseTransformVector(Vector3 vector) const;

private:
    friend class GameObject;
    friend class Runtime;

    void Invalidate();
    void UpdateWorld() const;
    void Detach();
    void AttachTo(Transform* parent, int index);

    // Ordered by use: what reading a clean world position or rotation needs comes first, so that
    // it shares one cache line with the object's header (the object places the transform on a
    // line of its own, see GameObject.h); a frame reads thousands of transforms all over memory.
    Transform* _parent = nullptr;
    // World pose cache. Invariants: a dirty transform's descendants are all dirty; while
    // _childrenDirty is set, every child is dirty, so a write here need not visit them (a
    // moving unit's dozen children would each cost a cache miss every frame). A child whose
    // world pose is brought up to date clears its parent's flag.
    mutable bool _dirty = true;
    mutable bool _childrenDirty = true;
    mutable Vector3 _worldPosition;
    mutable Quaternion _worldRotation;
    mutable Vector3 _worldScale;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::one();
    GameObject* _gameObject;
    std::vector<Transform*> _children;
};

} // namespace Engine

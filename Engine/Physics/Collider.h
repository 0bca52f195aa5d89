// The base of the 3D colliders: a shape in its object's space that trigger zones, rays and character controllers meet.
//
// There are no 3D dynamics: colliders move with their transforms. A collider is in the world from
// OnEnable to OnDisable. A trigger collider senses the colliders of objects that carry a
// Rigidbody or a CharacterController (OnTriggerEnter/Stay/Exit, see Physics3DSystem); a solid
// one stops character controllers and rays.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/Bounds.h"
#include "Engine/Physics/Shape3D.h"

namespace Engine {

class Physics3DSystem;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // Centre of the shape in the object's local space (scaled and turned with it).
    Vector3 center() const { return _center; }
    void SetCenter(Vector3 center);

    // The world-space shape as the transform stands now.
    [[nodiscard]] Shape3D worldShape() const { return ComputeShape(); }
    // World-space box around the shape.
    [[nodiscard]] Bounds bounds() const { return ComputeShape().bounds(); }
    // The nearest enabled Rigidbody on this object or an ancestor, or null.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;

protected:
    virtual Shape3D ComputeShape() const = 0;
    virtual bool canBeTrigger() const { return true; }
    // Scale of the transform, each axis made positive.
    Vector3 absoluteScale() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics3DSystem;

    bool _isTrigger = false;
    Vector3 _center;
    Physics3DSystem* _system = nullptr; // set while registered
};

} // namespace Engine

// 3D collider base: registration and the shared properties; the small result types' helpers.
#include "Engine/Physics/Collider.h"

#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/Physics3DSystem.h"
#include "Engine/Physics/RaycastHit.h"
#include "Engine/Physics/Rigidbody.h"

namespace Engine {

// Puts a collider into the 3D world when its component is enabled and takes it out when it is
// disabled or destroyed. _system is the link: Physics3DSystem::Register sets it and Unregister
// clears it, so a destructor that runs after OnDisable has nothing left to do. The setters log an
// error on a bad value and keep the old one.
Collider::~Collider() {
    if (_system) _system->Unregister(*this);
}

void Collider::OnEnable() { runtime().system<Physics3DSystem>().Register(*this); }

void Collider::OnDisable() {
    if (_system) _system->Unregister(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger && !canBeTrigger()) {
        Debug::LogError("a CharacterController cannot be a trigger (on '" + gameObject().name() +
                        "'); add a trigger collider beside it");
        return;
    }
    _isTrigger = trigger;
}

void Collider::SetCenter(Vector3 center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Debug::LogError("collider on '" + gameObject().name() + "': centre must be finite");
        return;
    }
    _center = center;
}

// Climbs from this object to the root, so a disabled Rigidbody is passed over in favour of an
// enabled one further up.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        for (Rigidbody* body : t->gameObject().GetComponents<Rigidbody>())
            if (body->isActiveAndEnabled()) return body;
    return nullptr;
}

// A mirrored axis, such as a scale of -2, counts as 2.
Vector3 Collider::absoluteScale() const {
    Vector3 s = transform().lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

GameObject& Collision::gameObject() const { return collider->gameObject(); }

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform& RaycastHit::transform() const { return collider->transform(); }

} // namespace Engine

// 2D collider base: registration with the world and the shared properties.
#include "Engine/Physics2D/Collider2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Physics2D/Physics2DWorld.h"
#include "Engine/Physics2D/RaycastHit2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"

namespace Engine {

// Connects a 2D collider to the physics world and guards its shared properties. Enabling registers
// it, and disabling or destroying it unregisters it; Unregister clears `_world`, so the destructor
// does nothing after a normal disable. The setters never touch Box2D: they store the value and
// mark the shape dirty, and the world rebuilds it at its next sync.
Collider2D::~Collider2D() {
    if (_world) _world->Unregister(*this);
}

void Collider2D::OnEnable() { runtime().system<Physics2DWorld>().Register(*this); }

void Collider2D::OnDisable() {
    if (_world) _world->Unregister(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == _isTrigger) return;
    _isTrigger = trigger;
    _shapeDirty = true;
}

void Collider2D::SetOffset(Vector2 offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        Debug::LogError("Collider2D on '" + gameObject().name() + "': offset must be finite");
        return;
    }
    _offset = offset;
    _shapeDirty = true;
}

void Collider2D::SetMaterial(const PhysicsMaterial2D& material) {
    if (!std::isfinite(material.friction) || material.friction < 0.0f || !std::isfinite(material.bounciness) ||
        material.bounciness < 0.0f || material.bounciness > 1.0f) {
        Debug::LogError("Collider2D on '" + gameObject().name() +
                        "': material needs friction >= 0 and bounciness in 0..1; keeping the old material");
        return;
    }
    _material = material;
    _shapeDirty = true;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // The walk starts at the collider's own object, so a body there wins over one on a parent. A
    // body without a world is passed over and the search goes on upwards.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (Rigidbody2D* body : t->gameObject().GetComponents<Rigidbody2D>())
            if (body->_world) return body;
    return nullptr;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    if (!_world) return false;
    // Without this the test would use fixtures from before the latest transform or property
    // changes.
    _world->Sync();
    for (b2Fixture* f : _fixtures)
        if (f->TestPoint({point.x, point.y})) return true;
    return false;
}

GameObject& Collision2D::gameObject() const { return collider->gameObject(); }
Transform& Collision2D::transform() const { return collider->transform(); }

// A ray that met nothing has no collider, hence the null check.
Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

} // namespace Engine

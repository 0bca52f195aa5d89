// The 3D physics world: trigger pairs, their callbacks, and queries.
#include "Engine/Physics/Physics3DSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "Engine/Contacts/CallbackTargets.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Math/Ray.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Rigidbody.h"

namespace Engine {

// Holds the list of enabled colliders and, each fixed step, tests them against one another for
// trigger pairs that overlap. The pairs found go into the contact ledger, whose queued enter, stay
// and exit callbacks come back through Notify. Colliders join and leave the list through Register
// and Unregister, and the queries walk that same list with shapes computed at the moment of the
// call.
Physics3DSystem::Physics3DSystem(Runtime& runtime)
    : _contacts([](ContactPhase phase, Collider& self, Collider& other, bool, const std::monostate&,
                   const std::monostate&) { Notify(phase, self, other); }) {
    (void)runtime; // made by Runtime::system<>, which passes the runtime to every system
}

Physics3DSystem::~Physics3DSystem() {
    assert(_colliders.empty() && "3D colliders outlived the physics system");
    // With asserts compiled out, a collider that lives on must find _system null, or its
    // destructor would call into a dead system.
    for (Collider* c : _colliders) c->_system = nullptr;
}

Component* Physics3DSystem::BodyOf(const Collider& collider) {
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        // Components are tried in their order on the object, so where a Rigidbody and a controller
        // share one object, the first enabled of them is the body.
        for (const auto& c : t->gameObject().components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* body = dynamic_cast<Rigidbody*>(c.get())) return body;
            if (auto* controller = dynamic_cast<CharacterController*>(c.get())) return controller;
        }
    }
    return nullptr;
}

void Physics3DSystem::Register(Collider& collider) {
    assert(!collider._system && "3D collider registered twice");
    collider._system = this;
    _colliders.push_back(&collider);
}

void Physics3DSystem::Unregister(Collider& collider) {
    // Leaves the list before the exits are delivered, so a callback that queries the world no
    // longer finds this collider.
    std::erase(_colliders, &collider);
    collider._system = nullptr;
    _contacts.EndAllOf(collider);
    _contacts.Deliver();
}

void Physics3DSystem::FixedStep(float fixedDeltaTime) {
    (void)fixedDeltaTime;
    struct Entry {
        Collider* collider;
        Component* body;
        Shape3D shape;
        Bounds bounds;
    };
    // Body, shape and bounds are worked out once per collider here, not once per pair in the loops
    // below.
    std::vector<Entry> entries;
    entries.reserve(_colliders.size());
    for (Collider* c : _colliders) {
        auto* controller = dynamic_cast<CharacterController*>(c);
        // A controller left out here forms no pairs, so those it had are ended by EndIf below.
        if (controller && !controller->detectCollisions()) continue;
        Shape3D shape = c->worldShape();
        entries.push_back({c, BodyOf(*c), shape, shape.bounds()});
    }

    struct Overlap {
        Contacts::Key key;
        Collider *a, *b;
        bool operator<(const Overlap& other) const { return key < other.key; }
    };
    std::vector<Overlap> now;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& mover = entries[i];
        if (!mover.body) continue;
        for (std::size_t j = 0; j < entries.size(); ++j) {
            const Entry& other = entries[j];
            // With bodies at 0 and 2 and a static collider at 1, i = 0 tests 1 and 2, while i = 2
            // tests 1 and skips 0.
            if (j == i || (other.body && j < i)) continue; // a pair of two bodies is seen from the first
            if (other.body == mover.body) continue;
            if (!mover.collider->isTrigger() && !other.collider->isTrigger()) continue;
            if (!mover.bounds.Intersects(other.bounds) || !mover.shape.Overlaps(other.shape)) continue;
            now.push_back({Contacts::KeyOf(*mover.collider, *other.collider), mover.collider, other.collider});
        }
    }
    // Each pair is found once (from its body side, or from the first of two bodies).
    std::sort(now.begin(), now.end());

    // Enters and stays in pair order, then the exits of pairs that no longer overlap.
    for (const Overlap& o : now) {
        auto [pair, made] = _contacts.Touch(*o.a, *o.b);
        if (made) _contacts.QueueEnter(pair);
        else _contacts.QueueStay(pair);
    }
    // The search needs the sort above. operator< compares keys alone, so the probe can carry null
    // colliders.
    _contacts.EndIf([&now](const Contacts::Key& key, const Contacts::Pair&) {
        return !std::binary_search(now.begin(), now.end(), Overlap{key, nullptr, nullptr});
    });
    // Callbacks may destroy colliders, so they wait until the raw pointers in entries and now are
    // no longer needed.
    _contacts.Deliver();
}

void Physics3DSystem::Notify(ContactPhase phase, Collider& self, Collider& other) {
    Component* body = BodyOf(self);
    for (Behaviour* t : CallbackTargets::Collect(self.gameObject(), body ? &body->gameObject() : nullptr)) {
        switch (phase) {
        case ContactPhase::Enter: ComponentHooks::TriggerEnter(*t, other); break;
        case ContactPhase::Stay: ComponentHooks::TriggerStay(*t, other); break;
        case ContactPhase::Exit: ComponentHooks::TriggerExit(*t, other); break;
        }
    }
}

bool Physics3DSystem::Accepts(const Collider& c, int layerMask) const {
    if (c.isTrigger() && !_settings.queriesHitTriggers) return false;
    // An object on layer 3 needs bit 1 << 3 = 8 in the mask.
    return (layerMask & (1 << c.gameObject().layer())) != 0;
}

RaycastHit Physics3DSystem::Raycast(const Ray& ray, float maxDistance, int layerMask) const {
    RaycastHit hit;
    // A zero direction falls below the bound and reads as a miss; an infinite maxDistance is
    // allowed.
    if (ray.direction.sqrMagnitude() < 0.5f || std::isnan(maxDistance) || maxDistance < 0.0f) return hit;
    float best = maxDistance;
    for (Collider* c : _colliders) {
        if (!Accepts(*c, layerMask)) continue;
        auto found = c->worldShape().Raycast(ray.origin, ray.direction, best);
        // best shrinks with each hit. The first hit may lie exactly at maxDistance, but after that
        // an equal distance loses, so the older collider wins a tie.
        if (!found || (hit.collider && found->distance >= best)) continue;
        hit.collider = c;
        hit.distance = found->distance;
        hit.normal = found->normal;
        best = found->distance;
    }
    if (hit.collider) hit.point = ray.GetPoint(hit.distance);
    return hit;
}

std::vector<Collider*> Physics3DSystem::OverlapSphere(Vector3 center, float radius, int layerMask) const {
    std::vector<Collider*> found;
    // Radius 0 is allowed and tests a single point.
    if (!std::isfinite(radius) || radius < 0.0f) return found;
    Shape3D sphere = Shape3D::Sphere(center, radius);
    Bounds box = sphere.bounds();
    for (Collider* c : _colliders) {
        if (!Accepts(*c, layerMask)) continue;
        Shape3D shape = c->worldShape();
        if (box.Intersects(shape.bounds()) && shape.Overlaps(sphere)) found.push_back(c);
    }
    return found;
}

} // namespace Engine

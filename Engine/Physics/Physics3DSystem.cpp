// The 3D physics world: trigger pairs, their callbacks, and queries.
#include "Engine/Physics/Physics3DSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Math/Ray.h"
#include "Engine/Physics/CallbackTargets.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics2D/Physics2DWorld.h"

namespace Engine {

Physics3DSystem::Physics3DSystem(Runtime& runtime) {
    // Made together; they step by StepOrder (EngineSystem.h), the 2D world first.
    runtime.system<Physics2DWorld>();
}

Physics3DSystem::~Physics3DSystem() {
    assert(_colliders.empty() && "3D colliders outlived the physics system");
    for (Collider* c : _colliders) c->_system = nullptr;
}

Component* Physics3DSystem::BodyOf(const Collider& collider) {
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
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
    std::erase(_colliders, &collider);
    collider._system = nullptr;
    const uint64_t id = collider.instanceId();
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        if (it->first.first == id || it->first.second == id) {
            _queue.push_back({Event::Kind::Exit, it->second.id, it->second.a, it->second.b});
            it = _pairs.erase(it);
        } else {
            ++it;
        }
    }
    Deliver();
}

void Physics3DSystem::FixedStep(float fixedDeltaTime) {
    (void)fixedDeltaTime;
    struct Entry {
        Collider* collider;
        Component* body;
        Shape3D shape;
        Bounds bounds;
    };
    std::vector<Entry> entries;
    entries.reserve(_colliders.size());
    for (Collider* c : _colliders) {
        auto* controller = dynamic_cast<CharacterController*>(c);
        if (controller && !controller->detectCollisions()) continue;
        Shape3D shape = c->worldShape();
        entries.push_back({c, BodyOf(*c), shape, shape.bounds()});
    }

    std::set<PairKey> now;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& mover = entries[i];
        if (!mover.body) continue;
        for (std::size_t j = 0; j < entries.size(); ++j) {
            const Entry& other = entries[j];
            if (j == i || (other.body && j < i)) continue; // a pair of two bodies is seen from the first
            if (other.body == mover.body) continue;
            if (!mover.collider->isTrigger() && !other.collider->isTrigger()) continue;
            if (!mover.bounds.Intersects(other.bounds) || !mover.shape.Overlaps(other.shape)) continue;
            uint64_t a = mover.collider->instanceId(), b = other.collider->instanceId();
            now.insert(a < b ? PairKey{a, b} : PairKey{b, a});
        }
    }

    std::vector<Event> exits;
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        if (now.count(it->first)) {
            ++it;
            continue;
        }
        exits.push_back({Event::Kind::Exit, it->second.id, it->second.a, it->second.b});
        it = _pairs.erase(it);
    }
    auto find = [&](uint64_t id) {
        for (const Entry& e : entries)
            if (e.collider->instanceId() == id) return e.collider;
        return static_cast<Collider*>(nullptr);
    };
    for (const PairKey& key : now) {
        auto [it, inserted] = _pairs.try_emplace(key);
        if (inserted) {
            it->second = Pair{find(key.first), find(key.second), _nextPairId++};
            _queue.push_back({Event::Kind::Enter, it->second.id, it->second.a, it->second.b});
        } else {
            _queue.push_back({Event::Kind::Stay, it->second.id, it->second.a, it->second.b});
        }
    }
    _queue.insert(_queue.end(), exits.begin(), exits.end());
    Deliver();
}

void Physics3DSystem::Deliver() {
    if (_delivering) return;
    _delivering = true;
    // Index loop: callbacks may queue more events (a collider disabled in a callback).
    for (std::size_t i = 0; i < _queue.size(); ++i) {
        Event e = _queue[i];
        DeliverEvent(e);
    }
    _queue.clear();
    _delivering = false;
}

void Physics3DSystem::DeliverEvent(const Event& e) {
    switch (e.kind) {
    case Event::Kind::Enter:
        if (!e.a || !e.b) return;
        _entered.insert(e.pairId);
        break;
    case Event::Kind::Stay:
        if (!e.a || !e.b || !_entered.count(e.pairId)) return;
        break;
    case Event::Kind::Exit:
        if (!_entered.erase(e.pairId) || !e.a || !e.b) return;
        break;
    }
    for (int side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? e.a.get() : e.b.get();
        Collider* other = side == 0 ? e.b.get() : e.a.get();
        if (!self || !other) return;
        Component* body = BodyOf(*self);
        for (Behaviour* t : CallbackTargets::Collect(self->gameObject(), body ? &body->gameObject() : nullptr)) {
            switch (e.kind) {
            case Event::Kind::Enter: ComponentHooks::TriggerEnter(*t, *other); break;
            case Event::Kind::Stay: ComponentHooks::TriggerStay(*t, *other); break;
            case Event::Kind::Exit: ComponentHooks::TriggerExit(*t, *other); break;
            }
        }
    }
}

bool Physics3DSystem::Accepts(const Collider& c, int layerMask) const {
    if (c.isTrigger() && !_settings.queriesHitTriggers) return false;
    return (layerMask & (1 << c.gameObject().layer())) != 0;
}

RaycastHit Physics3DSystem::Raycast(const Ray& ray, float maxDistance, int layerMask) const {
    RaycastHit hit;
    if (ray.direction.sqrMagnitude() < 0.5f || std::isnan(maxDistance) || maxDistance < 0.0f) return hit;
    float best = maxDistance;
    for (Collider* c : _colliders) {
        if (!Accepts(*c, layerMask)) continue;
        auto found = c->worldShape().Raycast(ray.origin, ray.direction, best);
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

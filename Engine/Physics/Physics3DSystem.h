// The 3D physics world: the registry of 3D colliders, trigger zones with their callbacks, and ray and sphere queries.
//
// Each fixed step, after the 2D world (StepOrder::Physics3D), so bodies the 2D world moved are
// sensed where they ended:
//  1. Every pair of enabled colliders where at least one is a trigger and at least one belongs
//     to a body (a Rigidbody or a CharacterController on its object or an ancestor) and the two
//     do not share that body, is tested for overlap at the transforms as they stand.
//  2. Callbacks in pair order (older collider first): OnTriggerEnter for pairs that began to
//     overlap, OnTriggerStay for those that go on, then OnTriggerExit for those that ended.
//     Each reaches the Behaviours of both colliders' objects and of their bodies' objects.
// A collider that is disabled, deactivated or destroyed leaves at once and its pairs get their
// exit then (during the callbacks of a step: after those already queued; ContactLedger holds
// the rules of delivery while callbacks change the world). Triggers sense by
// overlap at step times: a body crossing a zone thinner than its own step's travel can pass
// it unseen. Cost: bodies × colliders bounding-box tests per step.
#pragma once

#include <vector>

#include "Engine/Contacts/ContactLedger.h"
#include "Engine/Core/EngineSystem.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/RaycastHit.h"

namespace Engine {

class Collider;
class Component;
struct Ray;
class Runtime;

struct Physics3DSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f}; // units per second², for CharacterController::SimpleMove
    bool queriesHitTriggers = true;      // rays and sphere overlaps report trigger colliders too
};

class Physics3DSystem : public EngineSystem {
public:
    int StepOrder() const override { return StepOrder::Physics3D; }
    static constexpr int kAllLayers = ~0;

    explicit Physics3DSystem(Runtime& runtime);
    ~Physics3DSystem() override;

    const Physics3DSettings& settings() const { return _settings; }
    void SetSettings(const Physics3DSettings& settings) { _settings = settings; }

    // The first collider the ray meets within maxDistance (origins inside a collider do not hit it).
    [[nodiscard]] RaycastHit Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = kAllLayers) const;
    // Every collider touching the sphere, oldest first.
    [[nodiscard]] std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = kAllLayers) const;

    // Enabled colliders, oldest registration first.
    const std::vector<Collider*>& colliders() const { return _colliders; }
    // The body a collider belongs to: the nearest enabled Rigidbody or CharacterController on
    // its object or an ancestor; null for a static collider.
    [[nodiscard]] static Component* BodyOf(const Collider& collider);
    int overlappingPairCount() const { return _contacts.pairCount(); }

    void FixedStep(float fixedDeltaTime) override;

private:
    friend class Collider;

    using Contacts = ContactLedger<Collider>;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    bool Accepts(const Collider& collider, int layerMask) const;
    static void Notify(ContactPhase phase, Collider& self, Collider& other);

    Physics3DSettings _settings;
    std::vector<Collider*> _colliders;
    Contacts _contacts; // the pairs overlapping now and their queued callbacks
};

} // namespace Engine

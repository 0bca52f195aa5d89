// The 2D physics world: owns the Box2D world, steps it in the fixed step and delivers contact and trigger callbacks.
//
// Each fixed step (after every FixedUpdate, see Runtime.h; StepOrder::Physics2D, before the 3D
// world, so its trigger zones sense bodies where this step left them), in this order:
//  1. Sync: bodies and shapes of components enabled since the last step are made, shapes whose
//     properties, scale or place on their body changed are rebuilt, and every body whose
//     transform game code moved is teleported there (its velocity kept; bodies it touches wake).
//  2. MovePosition/MoveRotation targets become the velocity for this step.
//  3. Box2D steps by the fixed step. Contacts that begin or end are only recorded here.
//  4. Dynamic and kinematic bodies that moved write x, y and the rotation about z into their
//     transforms (z is kept).
//  5. Callbacks, in the order Box2D reported the changes: enter and exit of collisions and
//     triggers, then stay for every pair that was already touching before this step. Each pair
//     notifies the older collider's side first (see Collider2D for who is notified).
// Callbacks may create, move, disable and destroy anything: new bodies enter at the next sync,
// destroys wait for the end of the frame as usual. A collider that is disabled, deactivated or
// destroyed leaves at once and its touching pairs get their exit callbacks then (during the
// callbacks of a step: after those already queued; ContactLedger holds the rules of delivery).
// Callbacks reach Behaviours that are awake, on objects active in the hierarchy and not being
// destroyed, whether or not they are enabled.
//
// Queries (Raycast, OverlapPoint, GetRayIntersection) sync first, so they see objects made and
// moved earlier in the frame. Layer masks select objects by GameObject::layer().
//
// The sources: Physics2DWorld.cpp (life, registration, sync, shapes, the step),
// Physics2DWorldContacts.cpp (Box2D's contact reports and the callbacks), Physics2DWorldQueries.cpp;
// outlines are checked and split by PolygonGeometry.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Engine/Contacts/ContactLedger.h"
#include "Engine/Core/EngineSystem.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Physics2D/RaycastHit2D.h"

class b2World;
class b2Body;
class b2Contact;
class b2Fixture;

namespace Engine {

class Collider2D;
class Rigidbody2D;
struct Ray;
class Runtime;

struct Physics2DSettings {
    Vector2 gravity{0.0f, -9.81f};   // units per second², applied to every dynamic body × its gravity scale
    int velocityIterations = 8;      // Box2D velocity solver passes per step, 1..100; more: stiffer stacks, cost linear
    int positionIterations = 3;      // Box2D position solver passes per step, 1..100; more: less overlap, cost linear
    bool queriesHitTriggers = true;  // ray and point queries report trigger colliders too
    bool queriesStartInColliders = true; // a ray starting inside a collider hits it at distance 0
};

class Physics2DWorld : public EngineSystem {
public:
    int StepOrder() const override { return StepOrder::Physics2D; }
    static constexpr int kAllLayers = ~0;

    explicit Physics2DWorld(Runtime& runtime);
    ~Physics2DWorld() override;

    const Physics2DSettings& settings() const { return _settings; }
    // Out-of-range iteration counts are clamped to 1..100.
    void SetSettings(const Physics2DSettings& settings);
    Vector2 gravity() const { return _settings.gravity; }
    void SetGravity(Vector2 gravity);

    // The first collider along the ray within `distance` units (unlimited by default). A zero
    // direction (or a distance of 0) asks for the first collider containing the origin: the
    // nearest to the camera (lowest z), then the oldest.
    [[nodiscard]] RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                       int layerMask = kAllLayers);
    // The first collider containing the point (nearest to the camera, then oldest), or null.
    [[nodiscard]] Collider2D* OverlapPoint(Vector2 point, int layerMask = kAllLayers);
    // A 3D ray (a camera ray through a tap, say) against the 2D colliders, each lying in the
    // plane z = its transform's z: the first such plane crossing inside a collider, within
    // `distance` along the ray. A ray parallel to the planes is cast in 2D along its x and y.
    // Cost: linear in the number of colliders.
    [[nodiscard]] RaycastHit2D GetRayIntersection(const Ray& ray, float distance = Mathf::Infinity,
                                                  int layerMask = kAllLayers);

    // Brings Box2D up to date with the components (step 1 above). The step and the queries call it.
    void Sync();

    void FixedStep(float fixedDeltaTime) override;

    // Counts, for tests and diagnostics.
    int bodyCount() const;
    int touchingPairCount() const { return _contacts.pairCount(); }

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    class ContactRecorder;
    class FixtureBuilder;

    // How contact ends reported by Box2D are treated.
    enum class EndMode {
        Step,    // inside the step: queue an exit
        Rebuild, // a shape or body is rebuilt: the pair waits for the next step to see if it goes on
        Remove   // a collider leaves: queue an exit and deliver at once
    };
    // What Box2D reported of a touching pair: points, normal and velocities, ordered from the
    // pair's first collider (the older) to its second.
    struct ContactData {
        std::vector<Vector2> points;
        std::vector<float> separations;
        Vector2 normal;     // from the pair's first collider towards the second
        Vector2 velocityA;  // body velocities of the first and second collider, units per second
        Vector2 velocityB;
    };
    struct PairTouch {
        int touching = 0;        // touching fixture pairs between the two colliders
        bool trigger = false;
        bool waiting = false;    // touching reached 0 during a rebuild
        bool before = false;     // touching at the start of the current step
    };
    using Contacts = ContactLedger<Collider2D, PairTouch, ContactData>;

    void Register(Rigidbody2D& body);
    void Unregister(Rigidbody2D& body);
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);

    void CreateBody(Rigidbody2D& body);
    void SyncCollider(Collider2D& collider);
    void BuildFixtures(Collider2D& collider, Rigidbody2D* attached, Vector2 relPosition, float relAngle, Vector2 scale);
    void DestroyFixtures(Collider2D& collider, EndMode mode);
    void PushPose(b2Body& body, Vector2 position, float angle);
    void WakeAround(b2Body& body);
    // Runs a change to a body that drops its contacts (type, enabled), treating their ends by `mode`.
    void ResetContacts(EndMode mode, const std::function<void()>& change);

    void OnBegin(b2Contact& contact);
    void OnEnd(b2Contact& contact);
    // Reads a touching Box2D contact into the pair's record: adds its points and takes its
    // normal and velocities (colliders made of several shapes touch through several contacts).
    static void ReadContact(b2Contact& contact, ContactData& into);
    void QueueStays();
    void Notify(ContactPhase phase, Collider2D& self, Collider2D& other, bool selfIsFirst, const PairTouch& pair,
                const ContactData& data) const;

    Rigidbody2D* FindRigidbody(const Collider2D& collider) const;
    bool Accepts(const Collider2D& collider, int layerMask) const;
    Collider2D* FirstContaining(Vector2 point, int layerMask);

    Physics2DSettings _settings;
    std::unique_ptr<b2World> _world;
    std::unique_ptr<ContactRecorder> _recorder;
    std::vector<Rigidbody2D*> _bodies;      // registered, in registration order
    std::vector<Collider2D*> _colliders;    // registered, in registration order
    Contacts _contacts;                     // colliders touching now and their queued callbacks
    EndMode _endMode = EndMode::Step;
};

} // namespace Engine

// The 2D physics world: life, registration, component sync, shapes and the step.
#include "Engine/Physics2D/Physics2DWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <mutex>
#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Physics2D/Box2DInterop.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/PolygonGeometry.h"
#include "Engine/Physics2D/Rigidbody2D.h"

namespace Engine {

using namespace Box2DInterop;

namespace {

// Outlines are split into pieces Box2D takes: PolygonLimits' defaults are its welding distance
// (it merges points closer than half of it), its most points per polygon, and an area below
// which it asserts.
constexpr PolygonLimits kPolygonLimits{};
// Drives a Box2D world from the engine's 2D components. Registration only lists a component; Sync
// later creates missing bodies, rebuilds changed shapes and pushes moved transforms into Box2D.
// FixedStep runs Sync, steps Box2D, writes awake moving bodies back into their transforms and then
// delivers contact callbacks. The synced poses link both directions: a transform that differs from
// them was moved since the last exchange. Box2D reports contacts through ContactRecorder, while
// `_endMode` tells whether a contact ended by the step, a rebuild or a removal.
static_assert(kPolygonLimits.weldDistance == b2_linearSlop && kPolygonLimits.maxVertices == b2_maxPolygonVertices,
              "PolygonLimits' defaults are Box2D's");
// Pose drift below these does not count as a move of a collider on its body.
constexpr float kPoseTolerance = 1e-4f;          // units and radians

bool Near(Vector2 a, Vector2 b) { return std::fabs(a.x - b.x) <= kPoseTolerance && std::fabs(a.y - b.y) <= kPoseTolerance; }

// Box2D fills its table of contact kinds, a process-wide static, when the first contact of the
// process is made, unguarded. Worlds of runtimes on several threads could race there, so the
// first world makes one contact in a world of its own, once, before any world steps.
void FillContactTable() {
    static std::once_flag once;
    // Threads arriving while the first one fills the table wait here until it is done.
    std::call_once(once, [] {
        b2World world(b2Vec2(0.0f, 0.0f));
        b2CircleShape circle;
        circle.m_radius = 1.0f;
        // Both circles sit at the origin, so they overlap in the single step. One must be dynamic,
        // since Box2D makes no contact between two static bodies.
        for (int i = 0; i < 2; ++i) {
            b2BodyDef def;
            def.type = i == 0 ? b2_dynamicBody : b2_staticBody;
            world.CreateBody(&def)->CreateFixture(&circle, 1.0f);
        }
        world.Step(0.02f, 1, 1);
    });
}

} // namespace

// --- Box2D's contact events, recorded while it steps or while fixtures are destroyed.

class Physics2DWorld::ContactRecorder final : public b2ContactListener {
public:
    explicit ContactRecorder(Physics2DWorld& world) : _world(world) {}
    void BeginContact(b2Contact* contact) override { _world.OnBegin(*contact); }
    void EndContact(b2Contact* contact) override { _world.OnEnd(*contact); }

private:
    Physics2DWorld& _world;
};

// --- Turns a collider's outline into checked Box2D fixtures on its body.

class Physics2DWorld::FixtureBuilder final : public Collider2D::ShapeSink {
public:
    // The outline is scaled first, then turned by relAngle and shifted by relPosition into the
    // body's frame.
    FixtureBuilder(Collider2D& collider, b2Body& body, Vector2 relPosition, float relAngle, Vector2 scale)
        : _collider(collider), _body(body), _relPosition(relPosition), _relAngle(relAngle), _scale(scale) {}

    void Circle(Vector2 center, float radius) override {
        float r = radius * std::max(std::fabs(_scale.x), std::fabs(_scale.y));
        // Written as `!(r > 0)` so that NaN fails too. A mirrored scale is fine: radius 0.5 under
        // (-2, 1) gives r = 1.
        if (!(r > 0.0f) || !std::isfinite(r)) return Fail("a circle of radius " + std::to_string(r) + " after scale");
        b2CircleShape shape;
        shape.m_p = ToB2(ToBody(Scaled(center)));
        shape.m_radius = r;
        Add(shape, true);
    }

    void Polygon(std::span<const Vector2> outline) override {
        std::vector<Vector2> scaled;
        scaled.reserve(outline.size());
        for (Vector2 p : outline) scaled.push_back(Scaled(p));
        // Decomposed after scaling, so the limits apply to real sizes; the turn and shift that
        // follow change no lengths and keep the pieces valid.
        PolygonGeometry::Decomposition split = PolygonGeometry::Decompose(scaled, kPolygonLimits);
        switch (split.failure) {
        case PolygonGeometry::Failure::None: break;
        case PolygonGeometry::Failure::NoArea:
            return Fail("an outline with no area after scale (" + std::to_string(split.distinctPoints) + " distinct points)");
        case PolygonGeometry::Failure::CrossesItself: return Fail("an outline that crosses itself");
        case PolygonGeometry::Failure::TooThin: return Fail("an outline too thin to build");
        }
        for (const PolygonGeometry::Outline& piece : split.pieces) {
            std::array<b2Vec2, b2_maxPolygonVertices> vertices;
            for (std::size_t i = 0; i < piece.size(); ++i) vertices[i] = ToB2(ToBody(piece[i]));
            b2PolygonShape shape;
            shape.Set(vertices.data(), static_cast<int32>(piece.size()));
            Add(shape, true);
        }
    }

    void Edges(std::span<const Vector2> chain) override {
        // `i + 1 < size` also copes with an empty chain, where `size - 1` would wrap around to a
        // huge number.
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            Vector2 a = Scaled(chain[i]), b = Scaled(chain[i + 1]);
            if (Vector2::Distance(a, b) <= 2.0f * kPolygonLimits.weldDistance) continue;
            b2EdgeShape shape;
            shape.SetTwoSided(ToB2(ToBody(a)), ToB2(ToBody(b)));
            Add(shape, false);
        }
        // The fixture list was emptied before the rebuild, so finding it empty here means every
        // segment was skipped.
        if (_collider._fixtures.empty()) Fail("edges all shorter than " + std::to_string(2.0f * kPolygonLimits.weldDistance) + " units");
    }

private:
    Vector2 Scaled(Vector2 p) const { return {p.x * _scale.x, p.y * _scale.y}; }
    Vector2 ToBody(Vector2 p) const { return _relPosition + Rotate(p, _relAngle); }

    // Drops whatever was added so far, leaving the collider without a shape. BuildFixtures still
    // marks it as built, so the error is not logged again on every sync, only when something about
    // the collider changes.
    void Fail(const std::string& why) {
        for (b2Fixture* f : _collider._fixtures) _body.DestroyFixture(f);
        _collider._fixtures.clear();
        Debug::LogError("2D collider on '" + _collider.gameObject().name() + "': " + why + "; it has no shape");
    }

    // Box2D clones the shape in CreateFixture, so callers can pass one from their stack. Edges
    // pass solid = false because they enclose no area and can carry no mass.
    void Add(const b2Shape& shape, bool solid) {
        b2FixtureDef def;
        def.shape = &shape;
        // Density 1 spreads the body's mass by area; Rigidbody2D scales it to its mass.
        def.density = solid && !_collider._isTrigger ? 1.0f : 0.0f;
        def.friction = _collider._material.friction;
        def.restitution = _collider._material.bounciness;
        def.isSensor = _collider._isTrigger;
        // ColliderOf reads this pointer back from a fixture.
        def.userData.pointer = reinterpret_cast<uintptr_t>(&_collider);
        _collider._fixtures.push_back(_body.CreateFixture(&def));
    }

    Collider2D& _collider;
    b2Body& _body;
    Vector2 _relPosition;
    float _relAngle;
    Vector2 _scale;
};

// --- Life.

Physics2DWorld::Physics2DWorld(Runtime& runtime)
    : _world(std::make_unique<b2World>(ToB2(_settings.gravity))),
      _recorder(std::make_unique<ContactRecorder>(*this)),
      _contacts([this](ContactPhase phase, Collider2D& self, Collider2D& other, bool selfIsFirst, const PairTouch& pair,
                       const ContactData& data) { Notify(phase, self, other, selfIsFirst, pair, data); }) {
    (void)runtime; // made by Runtime::system<>, which passes the runtime to every system
    // Must come before this world can step, as its first contact would otherwise fill the shared
    // table.
    FillContactTable();
    _world->SetContactListener(_recorder.get());
}

Physics2DWorld::~Physics2DWorld() {
    // The runtime destroys every object before its systems; anything left only loses its Box2D state.
    assert(_colliders.empty() && _bodies.empty() && "2D physics components outlived the world");
    // Keeps Box2D from calling the recorder while the members are being torn down.
    _world->SetContactListener(nullptr);
    for (Collider2D* c : _colliders) {
        // A collider's destructor unregisters only while `_world` is set, so clearing it keeps a
        // survivor from calling into a dead world.
        c->_world = nullptr;
        c->_fixtures.clear();
        c->_body = c->_ownBody = nullptr;
    }
    for (Rigidbody2D* b : _bodies) {
        b->_world = nullptr;
        b->_body = nullptr;
    }
}

void Physics2DWorld::SetSettings(const Physics2DSettings& settings) {
    _settings = settings;
    // At least one iteration and at most 100: 0 becomes 1, 500 becomes 100.
    _settings.velocityIterations = std::clamp(settings.velocityIterations, 1, 100);
    _settings.positionIterations = std::clamp(settings.positionIterations, 1, 100);
    SetGravity(settings.gravity);
}

void Physics2DWorld::SetGravity(Vector2 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        Debug::LogError("Physics2D: gravity must be finite; keeping the old gravity");
        return;
    }
    _settings.gravity = gravity;
    _world->SetGravity(ToB2(gravity));
    // Box2D skips sleeping bodies, so one at rest would ignore the new gravity until something
    // else woke it.
    for (b2Body* b = _world->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

int Physics2DWorld::bodyCount() const { return _world->GetBodyCount(); }

// --- Registration.

void Physics2DWorld::Register(Rigidbody2D& body) {
    assert(!body._world && "Rigidbody2D registered twice");
    body._world = this;
    body._massDirty = true;
    _bodies.push_back(&body);
}

void Physics2DWorld::Unregister(Rigidbody2D& body) {
    std::erase(_bodies, &body);
    if (body._body) {
        // Kept in the component, in degrees for the spin, so that CreateBody can start from the
        // same motion if the body is registered again.
        body._velocity = FromB2(body._body->GetLinearVelocity());
        body._angularVelocity = body._body->GetAngularVelocity() * Mathf::Rad2Deg;
        // Its colliders find their body again at the next sync (a parent's, or a static one).
        for (Collider2D* c : _colliders) {
            if (c->_attached != &body) continue;
            // Must precede DestroyBody, which frees the body's fixtures itself and would leave
            // dangling pointers in the collider's list.
            DestroyFixtures(*c, EndMode::Rebuild);
            c->_attached = nullptr;
            c->_body = nullptr;
        }
        _world->DestroyBody(body._body);
        body._body = nullptr;
    }
    body._world = nullptr;
}

void Physics2DWorld::Register(Collider2D& collider) {
    assert(!collider._world && "Collider2D registered twice");
    collider._world = this;
    collider._built = false;
    _colliders.push_back(&collider);
}

// The order matters: the fixtures go while `_body` is still valid, then the collider's own static
// body, then the remaining pairs.
void Physics2DWorld::Unregister(Collider2D& collider) {
    std::erase(_colliders, &collider);
    DestroyFixtures(collider, EndMode::Remove);
    if (collider._ownBody) _world->DestroyBody(collider._ownBody);
    // Pairs left waiting by an earlier rebuild end now too.
    _contacts.EndAllOf(collider);
    collider._world = nullptr;
    collider._body = collider._ownBody = nullptr;
    collider._attached = nullptr;
    collider._built = false;
    // Delivered last, once the collider's state is cleared, so callbacks find it already out of
    // the world.
    _contacts.Deliver();
}

// --- Sync.

Rigidbody2D* Physics2DWorld::FindRigidbody(const Collider2D& collider) const {
    // The nearest body wins, starting with the collider's own object; one that is not registered
    // in this world is skipped in favour of an ancestor's.
    for (const Transform* t = &collider.transform(); t; t = t->parent())
        for (Rigidbody2D* body : t->gameObject().GetComponents<Rigidbody2D>())
            if (body->_world == this) return body;
    return nullptr;
}

// Starts the body from the transform and the stored velocities. The pose is recorded as synced, so
// the Sync that creates the body does not push it a second time.
void Physics2DWorld::CreateBody(Rigidbody2D& body) {
    const Rigidbody2DDef& d = body._def;
    Transform& t = body.transform();
    Vector3 p = t.position();
    b2BodyDef def;
    def.type = d.bodyType == RigidbodyType2D::Dynamic     ? b2_dynamicBody
               : d.bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                          : b2_staticBody;
    def.position = {p.x, p.y};
    def.angle = AngleOf(t.rotation());
    def.linearVelocity = ToB2(body._velocity);
    def.angularVelocity = body._angularVelocity * Mathf::Deg2Rad;
    def.linearDamping = d.drag;
    def.angularDamping = d.angularDrag;
    def.gravityScale = d.gravityScale;
    def.fixedRotation = d.freezeRotation;
    def.enabled = d.simulated;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&body);
    body._body = _world->CreateBody(&def);
    body._syncedPosition = {p.x, p.y};
    body._syncedAngle = def.angle;
    body._massDirty = true;
}

// Bodies come first because SyncCollider attaches fixtures to them. Mass comes after the colliders
// because rebuilding fixtures marks it dirty. Box2D must not be stepping, since it refuses to
// create or destroy bodies and fixtures while locked.
void Physics2DWorld::Sync() {
    assert(!_world->IsLocked() && "Physics2DWorld::Sync during the Box2D step");
    for (Rigidbody2D* body : _bodies)
        if (!body->_body) CreateBody(*body);
    for (Collider2D* collider : _colliders) SyncCollider(*collider);
    for (Rigidbody2D* body : _bodies) {
        if (body->_massDirty) body->ApplyMass();
        Transform& t = body->transform();
        Vector3 p = t.position();
        float angle = AngleOf(t.rotation());
        // Exact comparison is intended: the synced values were read from the transform itself, so
        // an untouched one matches bit for bit, and even a tiny move by game code is passed on.
        if (p.x != body->_syncedPosition.x || p.y != body->_syncedPosition.y || angle != body->_syncedAngle) {
            PushPose(*body->_body, {p.x, p.y}, angle);
            body->_syncedPosition = {p.x, p.y};
            body->_syncedAngle = angle;
        }
    }
    for (Collider2D* collider : _colliders) {
        // Colliders attached to a Rigidbody2D move with its body and need no push.
        if (!collider->_ownBody) continue;
        Transform& t = collider->transform();
        Vector3 p = t.position();
        float angle = AngleOf(t.rotation());
        if (p.x != collider->_syncedPosition.x || p.y != collider->_syncedPosition.y || angle != collider->_syncedAngle) {
            PushPose(*collider->_ownBody, {p.x, p.y}, angle);
            collider->_syncedPosition = {p.x, p.y};
            collider->_syncedAngle = angle;
        }
    }
}

void Physics2DWorld::SyncCollider(Collider2D& c) {
    Rigidbody2D* body = FindRigidbody(c);
    Transform& t = c.transform();
    Vector3 s = t.lossyScale();
    Vector2 scale{s.x, s.y};
    Vector2 relPosition;
    float relAngle = 0.0f;
    // On the body's own object the relative pose stays exactly zero, free of rounding.
    if (body && &body->gameObject() != &c.gameObject()) {
        Transform& bt = body->transform();
        float bodyAngle = AngleOf(bt.rotation());
        // World offset turned into the body's frame: with the body at (1, 0) turned 90 degrees and
        // the collider at (1, 2), the offset (0, 2) becomes (2, 0).
        relPosition = Rotate(Vector2(t.position() - bt.position()), -bodyAngle);
        // Wrapped to the short way round: 170 minus -170 degrees gives -20, not 340.
        relAngle = WrapAngle(AngleOf(t.rotation()) - bodyAngle);
    }
    // The angle difference is wrapped again so that values just either side of half a turn count
    // as equal. Comparing the attached body catches reparenting and bodies switched on or off.
    bool current = c._built && !c._shapeDirty && body == c._attached && c._builtTrigger == c._isTrigger &&
                   Near(scale, c._builtScale) && Near(relPosition, c._builtPosition) &&
                   std::fabs(WrapAngle(relAngle - c._builtAngle)) <= kPoseTolerance;
    if (current) return;

    // Has to be read before DestroyFixtures, which clears `_built`.
    const bool triggerChanged = c._built && c._builtTrigger != c._isTrigger;
    DestroyFixtures(c, EndMode::Rebuild);
    if (triggerChanged) {
        // A solid collider that becomes a trigger (or back) ends its contacts; the new kind begins afresh.
        const uint64_t id = c.instanceId();
        _contacts.EndIf([id](const Contacts::Key& key, const Contacts::Pair& pair) {
            return (key.first == id || key.second == id) && pair.state.touching == 0;
        });
    }
    // The static body can go only now that DestroyFixtures has removed the collider's fixtures
    // from it.
    if (body && c._ownBody) {
        _world->DestroyBody(c._ownBody);
        c._ownBody = nullptr;
    }
    if (!body && !c._ownBody) {
        b2BodyDef def;
        Vector3 p = t.position();
        def.type = b2_staticBody;
        def.position = {p.x, p.y};
        def.angle = AngleOf(t.rotation());
        c._ownBody = _world->CreateBody(&def);
        c._syncedPosition = {p.x, p.y};
        c._syncedAngle = def.angle;
    }
    // Sync has already created a Box2D body for each registered Rigidbody2D, so this is not null.
    c._body = body ? body->_body : c._ownBody;
    c._attached = body;
    BuildFixtures(c, body, relPosition, relAngle, scale);
}

// Records the inputs the shape was built from, which SyncCollider compares at the next sync. They
// are stored even if the outline was refused, so a bad shape is not retried until an input
// changes.
void Physics2DWorld::BuildFixtures(Collider2D& c, Rigidbody2D* attached, Vector2 relPosition, float relAngle, Vector2 scale) {
    FixtureBuilder builder(c, *c._body, relPosition, relAngle, scale);
    c.DescribeShape(builder);
    c._built = true;
    c._shapeDirty = false;
    c._builtTrigger = c._isTrigger;
    c._builtScale = scale;
    c._builtPosition = relPosition;
    c._builtAngle = relAngle;
    // Sync applies mass after all colliders, so several rebuilt colliders on one body cost a
    // single update.
    if (attached) attached->_massDirty = true;
    // A new shape may overlap bodies that sleep; wake them so contacts are found.
    if (!c._fixtures.empty()) WakeAround(*c._body);
}

void Physics2DWorld::DestroyFixtures(Collider2D& c, EndMode mode) {
    // Also covers a collider that never got a body, whose `_body` is null.
    if (c._fixtures.empty()) {
        c._built = false;
        return;
    }
    // Box2D calls EndContact from inside DestroyFixture, so the mode has to be set before the
    // loop. Restoring the saved value lets this run inside another mode change such as
    // ResetContacts.
    EndMode saved = _endMode;
    _endMode = mode;
    for (b2Fixture* f : c._fixtures) c._body->DestroyFixture(f);
    _endMode = saved;
    c._fixtures.clear();
    c._built = false;
    if (c._attached) c._attached->_massDirty = true;
}

// Runs a change under the given end mode. Only a removal delivers its callbacks at once; for other
// modes they wait for the next delivery.
void Physics2DWorld::ResetContacts(EndMode mode, const std::function<void()>& change) {
    EndMode saved = _endMode;
    _endMode = mode;
    change();
    _endMode = saved;
    if (mode == EndMode::Remove) _contacts.Deliver();
}

void Physics2DWorld::PushPose(b2Body& body, Vector2 position, float angle) {
    body.SetTransform(ToB2(position), angle);
    // Called after the move so that it finds the fixtures around the new place. The contact list
    // still holds the old neighbours until the next step, so a body that rested on this one wakes
    // too.
    WakeAround(body);
}

void Physics2DWorld::WakeAround(b2Body& body) {
    body.SetAwake(true);
    for (b2ContactEdge* e = body.GetContactList(); e; e = e->next) e->other->SetAwake(true);
    struct Waker final : b2QueryCallback {
        bool ReportFixture(b2Fixture* fixture) override {
            fixture->GetBody()->SetAwake(true);
            // Returning true keeps the query going; false would stop it at the first fixture.
            return true;
        }
    } waker;
    if (!body.IsEnabled()) return; // a disabled body's fixtures have no broad-phase proxies
    // Circles, polygons and single edges have exactly one child, so index 0 covers the whole
    // fixture.
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) _world->QueryAABB(&waker, f->GetAABB(0));
}

// --- The step.

void Physics2DWorld::FixedStep(float fixedDeltaTime) {
    Sync();

    struct Moved {
        Rigidbody2D* body;
        b2Vec2 velocity;
        float angularVelocity;
    };
    std::vector<Moved> moved;
    // Turns each requested move into the velocity that covers it in exactly one step, so the body
    // travels through Box2D's solver and can touch things on its way.
    for (Rigidbody2D* rb : _bodies) {
        if (!rb->_movePosition && !rb->_moveRotation) continue;
        b2Body* b = rb->_body;
        if (b->GetType() != b2_staticBody && fixedDeltaTime > 0.0f) {
            Vector2 shift = rb->_movePosition ? *rb->_movePosition - FromB2(b->GetPosition()) : Vector2{};
            // Takes the shorter way round: from 170 to -170 degrees turns by +20.
            float turn = rb->_moveRotation ? WrapAngle(*rb->_moveRotation * Mathf::Deg2Rad - b->GetAngle()) : 0.0f;
            // The factor 0.99 keeps the move clear of the cap, where rounding could leave the body
            // short of its target.
            if (shift.magnitude() > 0.99f * b2_maxTranslation || std::fabs(turn) > 0.99f * b2_maxRotation) {
                // Box2D caps the motion of one step; a farther move can only be a teleport.
                PushPose(*b, FromB2(b->GetPosition()) + shift, b->GetAngle() + turn);
            } else {
                // The body's real velocities are saved here, before the temporary ones replace
                // them.
                moved.push_back({rb, b->GetLinearVelocity(), b->GetAngularVelocity()});
                // A shift of 0.5 units in a 0.02 s step needs 25 units per second.
                if (rb->_movePosition) b->SetLinearVelocity(ToB2(shift / fixedDeltaTime));
                if (rb->_moveRotation) b->SetAngularVelocity(turn / fixedDeltaTime);
                b->SetAwake(true);
            }
        }
        // Cleared even for static bodies or a zero time step, so a request lasts for one step
        // only.
        rb->_movePosition.reset();
        rb->_moveRotation.reset();
    }

    // Taken before the step, whose contact events can change which pairs touch.
    _contacts.ForEachPair([](const Contacts::Key&, Contacts::Pair& pair) {
        pair.state.before = pair.state.touching > 0 || pair.state.waiting;
    });
    _endMode = EndMode::Step;
    _world->Step(fixedDeltaTime, _settings.velocityIterations, _settings.positionIterations);

    // Puts back the velocities from before the move, so the body does not fly on at the temporary
    // speed. Whatever the step did to the velocity of such a body is dropped as well.
    for (const Moved& m : moved) {
        m.body->_body->SetLinearVelocity(m.velocity);
        m.body->_body->SetAngularVelocity(m.angularVelocity);
    }

    // Write moving bodies back into their transforms.
    for (Rigidbody2D* rb : _bodies) {
        b2Body* b = rb->_body;
        if (b->GetType() == b2_staticBody || !b->IsEnabled() || !b->IsAwake()) continue; // sleepers did not move
        Vector2 p = FromB2(b->GetPosition());
        float angle = b->GetAngle();
        Transform& t = rb->transform();
        Quaternion rotation = t.rotation();
        // Only the difference about z is applied, in front of the existing rotation, so a tilt
        // about x or y survives. A transform at 30 degrees with its body at 50 turns by 20.
        float turn = WrapAngle(angle - AngleOf(rotation));
        t.SetPositionAndRotation({p.x, p.y, t.position().z},
                                 Quaternion::AngleAxis(turn * Mathf::Rad2Deg, Vector3::forward()) * rotation);
        // Read back instead of reusing p and angle: the transform may round what it stores, and
        // Sync's exact comparison would take the difference for a move and push the pose again.
        Vector3 written = t.position();
        rb->_syncedPosition = {written.x, written.y};
        rb->_syncedAngle = AngleOf(t.rotation());
    }

    QueueStays();
    // Callbacks run last, when Box2D is unlocked and the loops over `_bodies` are finished, so a
    // handler that disables a component does not upset them. By then the transforms hold the new
    // poses.
    _contacts.Deliver();
}

} // namespace Engine

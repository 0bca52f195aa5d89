// The 2D physics world: component sync, the step, contact bookkeeping, callbacks and queries.
#include "Engine/Physics2D/Physics2DWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Math/Ray.h"
#include "Engine/Physics/CallbackTargets.h"
#include "Engine/Physics/Physics3DSystem.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"

namespace Engine {

namespace {

// Box2D asserts on polygons of (nearly) no area; smaller pieces of an outline are dropped.
constexpr float kMinPolygonArea = 1e-6f;         // units²
// Welding distance for outline points; Box2D merges points closer than half of it.
constexpr float kMinVertexDistance = b2_linearSlop; // units
// Pose drift below these does not count as a move of a collider on its body.
constexpr float kPoseTolerance = 1e-4f;          // units and radians

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// Rotation about z of a transform's rotation, radians in (-pi, pi].
float AngleOf(Quaternion rotation) {
    Vector3 right = rotation * Vector3::right();
    return std::atan2(right.y, right.x);
}

Vector2 Rotate(Vector2 v, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

float WrapAngle(float angle) { return std::remainder(angle, 2.0f * Mathf::PI); }

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

float SignedArea(const std::vector<Vector2>& points) {
    float area = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) area += Cross(points[i], points[(i + 1) % points.size()]);
    return area * 0.5f;
}

Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

bool Near(Vector2 a, Vector2 b) { return std::fabs(a.x - b.x) <= kPoseTolerance && std::fabs(a.y - b.y) <= kPoseTolerance; }

// Point-in-triangle for ear clipping, boundary included.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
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
    FixtureBuilder(Collider2D& collider, b2Body& body, Vector2 relPosition, float relAngle, Vector2 scale)
        : _collider(collider), _body(body), _relPosition(relPosition), _relAngle(relAngle), _scale(scale) {}

    void Circle(Vector2 center, float radius) override {
        float r = radius * std::max(std::fabs(_scale.x), std::fabs(_scale.y));
        if (!(r > 0.0f) || !std::isfinite(r)) return Fail("a circle of radius " + std::to_string(r) + " after scale");
        b2CircleShape shape;
        shape.m_p = ToB2(ToBody(Scaled(center)));
        shape.m_radius = r;
        Add(shape, true);
    }

    void Polygon(std::span<const Vector2> outline) override {
        std::vector<Vector2> points;
        for (Vector2 p : outline) {
            Vector2 s = Scaled(p);
            if (points.empty() || Vector2::Distance(points.back(), s) > kMinVertexDistance) points.push_back(s);
        }
        while (points.size() > 1 && Vector2::Distance(points.back(), points.front()) <= kMinVertexDistance) points.pop_back();
        float area = SignedArea(points);
        if (points.size() < 3 || std::fabs(area) < kMinPolygonArea)
            return Fail("an outline with no area after scale (" + std::to_string(points.size()) + " distinct points)");
        if (CrossesItself(points)) return Fail("an outline that crosses itself");
        if (area < 0.0f) std::reverse(points.begin(), points.end());
        DropCollinear(points);
        if (IsConvex(points)) {
            // Box2D takes at most b2_maxPolygonVertices per polygon: fan a larger one into pieces.
            for (std::size_t first = 1; first + 1 < points.size(); first += b2_maxPolygonVertices - 2) {
                std::vector<Vector2> piece{points[0]};
                for (std::size_t i = first; i < points.size() && piece.size() < b2_maxPolygonVertices; ++i)
                    piece.push_back(points[i]);
                AddConvex(piece);
            }
        } else if (!Triangulate(points)) {
            return Fail("an outline that crosses itself");
        }
        if (_collider._fixtures.empty()) Fail("an outline too thin to build");
    }

    void Edges(std::span<const Vector2> chain) override {
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            Vector2 a = Scaled(chain[i]), b = Scaled(chain[i + 1]);
            if (Vector2::Distance(a, b) <= 2.0f * kMinVertexDistance) continue;
            b2EdgeShape shape;
            shape.SetTwoSided(ToB2(ToBody(a)), ToB2(ToBody(b)));
            Add(shape, false);
        }
        if (_collider._fixtures.empty()) Fail("edges all shorter than " + std::to_string(2.0f * kMinVertexDistance) + " units");
    }

private:
    Vector2 Scaled(Vector2 p) const { return {p.x * _scale.x, p.y * _scale.y}; }
    Vector2 ToBody(Vector2 p) const { return _relPosition + Rotate(p, _relAngle); }

    void Fail(const std::string& why) {
        for (b2Fixture* f : _collider._fixtures) _body.DestroyFixture(f);
        _collider._fixtures.clear();
        Debug::LogError("2D collider on '" + _collider.gameObject().name() + "': " + why + "; it has no shape");
    }

    void Add(const b2Shape& shape, bool solid) {
        b2FixtureDef def;
        def.shape = &shape;
        // Density 1 spreads the body's mass by area; Rigidbody2D scales it to its mass.
        def.density = solid && !_collider._isTrigger ? 1.0f : 0.0f;
        def.friction = _collider._material.friction;
        def.restitution = _collider._material.bounciness;
        def.isSensor = _collider._isTrigger;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&_collider);
        _collider._fixtures.push_back(_body.CreateFixture(&def));
    }

    // A counter-clockwise convex piece of at most b2_maxPolygonVertices points; pieces Box2D
    // would reject (a sliver, points welded together) are dropped.
    void AddConvex(const std::vector<Vector2>& piece) {
        if (piece.size() < 3 || SignedArea(piece) < kMinPolygonArea) return;
        for (std::size_t i = 0; i < piece.size(); ++i)
            for (std::size_t j = i + 1; j < piece.size(); ++j)
                if (Vector2::Distance(piece[i], piece[j]) <= kMinVertexDistance) return;
        std::array<b2Vec2, b2_maxPolygonVertices> vertices;
        for (std::size_t i = 0; i < piece.size(); ++i) vertices[i] = ToB2(ToBody(piece[i]));
        b2PolygonShape shape;
        shape.Set(vertices.data(), static_cast<int32>(piece.size()));
        Add(shape, true);
    }

    static void DropCollinear(std::vector<Vector2>& points) {
        for (std::size_t i = 0; points.size() > 3 && i < points.size();) {
            Vector2 prev = points[(i + points.size() - 1) % points.size()], cur = points[i],
                    next = points[(i + 1) % points.size()];
            Vector2 e1 = cur - prev, e2 = next - cur;
            if (std::fabs(Cross(e1, e2)) <= 1e-6f * e1.magnitude() * e2.magnitude() && Vector2::Dot(e1, e2) > 0.0f)
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
    }

    static bool CrossesItself(const std::vector<Vector2>& points) {
        const std::size_t n = points.size();
        auto side = [](Vector2 a, Vector2 b, Vector2 p) { return Cross(b - a, p - a); };
        for (std::size_t i = 0; i < n; ++i) {
            Vector2 a = points[i], b = points[(i + 1) % n];
            for (std::size_t j = i + 2; j < n; ++j) {
                if (i == 0 && j == n - 1) continue; // neighbours through the closing edge
                Vector2 c = points[j], d = points[(j + 1) % n];
                if (side(a, b, c) * side(a, b, d) < 0.0f && side(c, d, a) * side(c, d, b) < 0.0f) return true;
            }
        }
        return false;
    }

    static bool IsConvex(const std::vector<Vector2>& points) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            Vector2 a = points[i], b = points[(i + 1) % points.size()], c = points[(i + 2) % points.size()];
            if (Cross(b - a, c - b) <= 0.0f) return false;
        }
        return true;
    }

    // Ear clipping of a counter-clockwise simple outline into triangles; false if it crosses itself.
    bool Triangulate(std::vector<Vector2> points) {
        while (points.size() > 3) {
            bool clipped = false;
            const std::size_t n = points.size();
            for (std::size_t i = 0; i < n && !clipped; ++i) {
                Vector2 a = points[(i + n - 1) % n], b = points[i], c = points[(i + 1) % n];
                if (Cross(b - a, c - b) <= 0.0f) continue; // reflex corner: not an ear
                bool empty = true;
                for (std::size_t j = 0; j < n && empty; ++j) {
                    if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                    if (InTriangle(points[j], a, b, c)) empty = false;
                }
                if (!empty) continue;
                AddConvex({a, b, c});
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
            }
            if (!clipped) return false;
        }
        if (SignedArea(points) <= 0.0f) return false;
        AddConvex(points);
        return true;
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
      _recorder(std::make_unique<ContactRecorder>(*this)) {
    (void)runtime; // made by Runtime::system<>, which passes the runtime to every system
    _world->SetContactListener(_recorder.get());
}

Physics2DWorld::~Physics2DWorld() {
    // The runtime destroys every object before its systems; anything left only loses its Box2D state.
    assert(_colliders.empty() && _bodies.empty() && "2D physics components outlived the world");
    _world->SetContactListener(nullptr);
    for (Collider2D* c : _colliders) {
        c->_world = nullptr;
        c->_fixtures.clear();
        c->_body = c->_ownBody = nullptr;
    }
    for (Rigidbody2D* b : _bodies) {
        b->_world = nullptr;
        b->_body = nullptr;
    }
}

Physics2DWorld& Physics2DWorld::In(Runtime& runtime) {
    runtime.system<Physics3DSystem>(); // makes the 2D world first
    return runtime.system<Physics2DWorld>();
}

void Physics2DWorld::SetSettings(const Physics2DSettings& settings) {
    _settings = settings;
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
        body._velocity = FromB2(body._body->GetLinearVelocity());
        body._angularVelocity = body._body->GetAngularVelocity() * Mathf::Rad2Deg;
        // Its colliders find their body again at the next sync (a parent's, or a static one).
        for (Collider2D* c : _colliders) {
            if (c->_attached != &body) continue;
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

void Physics2DWorld::Unregister(Collider2D& collider) {
    std::erase(_colliders, &collider);
    DestroyFixtures(collider, EndMode::Remove);
    if (collider._ownBody) _world->DestroyBody(collider._ownBody);
    // Pairs left waiting by an earlier rebuild end now too.
    const uint64_t id = collider.instanceId();
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        auto next = std::next(it);
        if (it->first.first == id || it->first.second == id) EndPair(it);
        it = next;
    }
    collider._world = nullptr;
    collider._body = collider._ownBody = nullptr;
    collider._attached = nullptr;
    collider._built = false;
    Deliver();
}

// --- Sync.

Rigidbody2D* Physics2DWorld::FindRigidbody(const Collider2D& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->parent())
        for (Rigidbody2D* body : t->gameObject().GetComponents<Rigidbody2D>())
            if (body->_world == this) return body;
    return nullptr;
}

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
        if (p.x != body->_syncedPosition.x || p.y != body->_syncedPosition.y || angle != body->_syncedAngle) {
            PushPose(*body->_body, {p.x, p.y}, angle);
            body->_syncedPosition = {p.x, p.y};
            body->_syncedAngle = angle;
        }
    }
    for (Collider2D* collider : _colliders) {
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
    if (body && &body->gameObject() != &c.gameObject()) {
        Transform& bt = body->transform();
        float bodyAngle = AngleOf(bt.rotation());
        relPosition = Rotate(Vector2(t.position() - bt.position()), -bodyAngle);
        relAngle = WrapAngle(AngleOf(t.rotation()) - bodyAngle);
    }
    bool current = c._built && !c._shapeDirty && body == c._attached && c._builtTrigger == c._isTrigger &&
                   Near(scale, c._builtScale) && Near(relPosition, c._builtPosition) &&
                   std::fabs(WrapAngle(relAngle - c._builtAngle)) <= kPoseTolerance;
    if (current) return;

    const bool triggerChanged = c._built && c._builtTrigger != c._isTrigger;
    DestroyFixtures(c, EndMode::Rebuild);
    if (triggerChanged) {
        // A solid collider that becomes a trigger (or back) ends its contacts; the new kind begins afresh.
        const uint64_t id = c.instanceId();
        for (auto it = _pairs.begin(); it != _pairs.end();) {
            auto next = std::next(it);
            if ((it->first.first == id || it->first.second == id) && it->second.touching == 0) EndPair(it);
            it = next;
        }
    }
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
    c._body = body ? body->_body : c._ownBody;
    c._attached = body;
    BuildFixtures(c, body, relPosition, relAngle, scale);
}

void Physics2DWorld::BuildFixtures(Collider2D& c, Rigidbody2D* attached, Vector2 relPosition, float relAngle, Vector2 scale) {
    FixtureBuilder builder(c, *c._body, relPosition, relAngle, scale);
    c.DescribeShape(builder);
    c._built = true;
    c._shapeDirty = false;
    c._builtTrigger = c._isTrigger;
    c._builtScale = scale;
    c._builtPosition = relPosition;
    c._builtAngle = relAngle;
    if (attached) attached->_massDirty = true;
    // A new shape may overlap bodies that sleep; wake them so contacts are found.
    if (!c._fixtures.empty()) WakeAround(*c._body);
}

void Physics2DWorld::DestroyFixtures(Collider2D& c, EndMode mode) {
    if (c._fixtures.empty()) {
        c._built = false;
        return;
    }
    EndMode saved = _endMode;
    _endMode = mode;
    for (b2Fixture* f : c._fixtures) c._body->DestroyFixture(f);
    _endMode = saved;
    c._fixtures.clear();
    c._built = false;
    if (c._attached) c._attached->_massDirty = true;
}

void Physics2DWorld::ResetContacts(EndMode mode, const std::function<void()>& change) {
    EndMode saved = _endMode;
    _endMode = mode;
    change();
    _endMode = saved;
    if (mode == EndMode::Remove) Deliver();
}

void Physics2DWorld::PushPose(b2Body& body, Vector2 position, float angle) {
    body.SetTransform(ToB2(position), angle);
    WakeAround(body);
}

void Physics2DWorld::WakeAround(b2Body& body) {
    body.SetAwake(true);
    for (b2ContactEdge* e = body.GetContactList(); e; e = e->next) e->other->SetAwake(true);
    struct Waker final : b2QueryCallback {
        bool ReportFixture(b2Fixture* fixture) override {
            fixture->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    if (!body.IsEnabled()) return; // a disabled body's fixtures have no broad-phase proxies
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
    for (Rigidbody2D* rb : _bodies) {
        if (!rb->_movePosition && !rb->_moveRotation) continue;
        b2Body* b = rb->_body;
        if (b->GetType() != b2_staticBody && fixedDeltaTime > 0.0f) {
            Vector2 shift = rb->_movePosition ? *rb->_movePosition - FromB2(b->GetPosition()) : Vector2{};
            float turn = rb->_moveRotation ? WrapAngle(*rb->_moveRotation * Mathf::Deg2Rad - b->GetAngle()) : 0.0f;
            if (shift.magnitude() > 0.99f * b2_maxTranslation || std::fabs(turn) > 0.99f * b2_maxRotation) {
                // Box2D caps the motion of one step; a farther move can only be a teleport.
                PushPose(*b, FromB2(b->GetPosition()) + shift, b->GetAngle() + turn);
            } else {
                moved.push_back({rb, b->GetLinearVelocity(), b->GetAngularVelocity()});
                if (rb->_movePosition) b->SetLinearVelocity(ToB2(shift / fixedDeltaTime));
                if (rb->_moveRotation) b->SetAngularVelocity(turn / fixedDeltaTime);
                b->SetAwake(true);
            }
        }
        rb->_movePosition.reset();
        rb->_moveRotation.reset();
    }

    for (auto& [key, pair] : _pairs) pair.before = pair.touching > 0 || pair.waiting;
    _endMode = EndMode::Step;
    _stepping = true;
    _world->Step(fixedDeltaTime, _settings.velocityIterations, _settings.positionIterations);
    _stepping = false;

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
        float turn = WrapAngle(angle - AngleOf(rotation));
        t.SetPositionAndRotation({p.x, p.y, t.position().z},
                                 Quaternion::AngleAxis(turn * Mathf::Rad2Deg, Vector3::forward()) * rotation);
        Vector3 written = t.position();
        rb->_syncedPosition = {written.x, written.y};
        rb->_syncedAngle = AngleOf(t.rotation());
    }

    // Pairs whose rebuilt shapes no longer touch end; pairs touching before and after stay.
    std::map<PairKey, ContactData> stayData;
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        auto next = std::next(it);
        Pair& pair = it->second;
        if (pair.touching == 0) EndPair(it);
        else if (pair.before && !pair.trigger) stayData[it->first];
        it = next;
    }
    for (b2Contact* contact = _world->GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching() || contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) continue;
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        const bool swapped = a->instanceId() > b->instanceId();
        auto it = stayData.find(swapped ? PairKey{b->instanceId(), a->instanceId()} : PairKey{a->instanceId(), b->instanceId()});
        if (it == stayData.end()) continue;
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        ContactData& data = it->second;
        data.normal = swapped ? -FromB2(manifold.normal) : FromB2(manifold.normal);
        for (int i = 0; i < contact->GetManifold()->pointCount; ++i) {
            data.points.push_back(FromB2(manifold.points[i]));
            data.separations.push_back(manifold.separations[i]);
        }
        b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocity();
        b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocity();
        data.velocityA = FromB2(swapped ? vb : va);
        data.velocityB = FromB2(swapped ? va : vb);
    }
    for (auto& [key, pair] : _pairs) {
        if (!pair.before || pair.touching == 0) continue;
        Event e{Event::Kind::Stay, pair.trigger, pair.id, pair.a, pair.b, {}};
        if (auto it = stayData.find(key); it != stayData.end()) e.data = std::move(it->second);
        _queue.push_back(std::move(e));
    }
    Deliver();
}

// --- Contact bookkeeping.

void Physics2DWorld::OnBegin(b2Contact& contact) {
    Collider2D* a = ColliderOf(contact.GetFixtureA());
    Collider2D* b = ColliderOf(contact.GetFixtureB());
    if (!a || !b || a == b) return;
    const bool swapped = a->instanceId() > b->instanceId();
    if (swapped) std::swap(a, b);
    auto [it, inserted] = _pairs.try_emplace(PairKey{a->instanceId(), b->instanceId()});
    Pair& pair = it->second;
    if (inserted) {
        pair.a = a;
        pair.b = b;
        pair.id = _nextPairId++;
        pair.trigger = contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor();
    }
    if (pair.touching++ > 0) return;
    if (pair.waiting) { // a rebuilt shape touches again: the contact goes on
        pair.waiting = false;
        return;
    }
    Event e{Event::Kind::Enter, pair.trigger, pair.id, pair.a, pair.b, {}};
    if (!pair.trigger) {
        b2WorldManifold manifold;
        contact.GetWorldManifold(&manifold);
        e.data.normal = swapped ? -FromB2(manifold.normal) : FromB2(manifold.normal);
        for (int i = 0; i < contact.GetManifold()->pointCount; ++i) {
            e.data.points.push_back(FromB2(manifold.points[i]));
            e.data.separations.push_back(manifold.separations[i]);
        }
        b2Vec2 va = contact.GetFixtureA()->GetBody()->GetLinearVelocity();
        b2Vec2 vb = contact.GetFixtureB()->GetBody()->GetLinearVelocity();
        e.data.velocityA = FromB2(swapped ? vb : va);
        e.data.velocityB = FromB2(swapped ? va : vb);
    }
    _queue.push_back(std::move(e));
}

void Physics2DWorld::OnEnd(b2Contact& contact) {
    Collider2D* a = ColliderOf(contact.GetFixtureA());
    Collider2D* b = ColliderOf(contact.GetFixtureB());
    if (!a || !b || a == b) return;
    if (a->instanceId() > b->instanceId()) std::swap(a, b);
    auto it = _pairs.find(PairKey{a->instanceId(), b->instanceId()});
    if (it == _pairs.end() || --it->second.touching > 0) return;
    if (_endMode == EndMode::Rebuild) it->second.waiting = true;
    else EndPair(it);
}

void Physics2DWorld::EndPair(std::map<PairKey, Pair>::iterator it) {
    Pair& pair = it->second;
    _queue.push_back(Event{Event::Kind::Exit, pair.trigger, pair.id, pair.a, pair.b, {}});
    _pairs.erase(it);
}

// --- Callbacks.

void Physics2DWorld::Deliver() {
    if (_delivering || _stepping) return;
    _delivering = true;
    // Index loop: callbacks may queue more events (a collider disabled in a callback).
    for (std::size_t i = 0; i < _queue.size(); ++i) {
        Event e = std::move(_queue[i]);
        DeliverEvent(e);
    }
    _queue.clear();
    _delivering = false;
}

void Physics2DWorld::DeliverEvent(const Event& e) {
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
        Collider2D* self = side == 0 ? e.a.get() : e.b.get();
        Collider2D* other = side == 0 ? e.b.get() : e.a.get();
        if (!self || !other) return; // gone during the first side's callbacks
        Rigidbody2D* selfBody = FindRigidbody(*self);
        std::vector<Behaviour*> targets =
            CallbackTargets::Collect(self->gameObject(), selfBody ? &selfBody->gameObject() : nullptr);
        if (targets.empty()) continue;
        if (e.trigger) {
            for (Behaviour* t : targets) {
                switch (e.kind) {
                case Event::Kind::Enter: ComponentHooks::TriggerEnter2D(*t, *other); break;
                case Event::Kind::Stay: ComponentHooks::TriggerStay2D(*t, *other); break;
                case Event::Kind::Exit: ComponentHooks::TriggerExit2D(*t, *other); break;
                }
            }
            continue;
        }
        Collision2D collision;
        collision.collider = other;
        collision.otherCollider = self;
        collision.rigidbody = FindRigidbody(*other);
        collision.otherRigidbody = selfBody;
        // The recorded normal points from the pair's first collider to its second; each side
        // sees it pointing from the other collider towards itself.
        Vector2 normal = side == 0 ? -e.data.normal : e.data.normal;
        for (std::size_t i = 0; i < e.data.points.size(); ++i)
            collision.contacts.push_back({e.data.points[i], normal, e.data.separations[i], other, self});
        collision.relativeVelocity = side == 0 ? e.data.velocityB - e.data.velocityA : e.data.velocityA - e.data.velocityB;
        for (Behaviour* t : targets) {
            switch (e.kind) {
            case Event::Kind::Enter: ComponentHooks::CollisionEnter2D(*t, collision); break;
            case Event::Kind::Stay: ComponentHooks::CollisionStay2D(*t, collision); break;
            case Event::Kind::Exit: ComponentHooks::CollisionExit2D(*t, collision); break;
            }
        }
    }
}

// --- Queries.

bool Physics2DWorld::Accepts(const Collider2D& c, int layerMask) const {
    if (c._fixtures.empty() || !c._body->IsEnabled()) return false;
    if (c._isTrigger && !_settings.queriesHitTriggers) return false;
    return (layerMask & (1 << c.gameObject().layer())) != 0;
}

Collider2D* Physics2DWorld::FirstContaining(Vector2 point, int layerMask) {
    struct Finder final : b2QueryCallback {
        const Physics2DWorld* world;
        b2Vec2 point;
        int mask;
        Collider2D* best = nullptr;
        float bestZ = 0.0f;
        bool ReportFixture(b2Fixture* fixture) override {
            Collider2D* c = ColliderOf(fixture);
            if (!c || !world->Accepts(*c, mask) || !fixture->TestPoint(point)) return true;
            float z = c->transform().position().z;
            if (!best || z < bestZ || (z == bestZ && c->instanceId() < best->instanceId())) {
                best = c;
                bestZ = z;
            }
            return true;
        }
    } finder;
    finder.world = this;
    finder.point = ToB2(point);
    finder.mask = layerMask;
    b2AABB box;
    box.lowerBound = finder.point - b2Vec2(b2_linearSlop, b2_linearSlop);
    box.upperBound = finder.point + b2Vec2(b2_linearSlop, b2_linearSlop);
    _world->QueryAABB(&finder, box);
    return finder.best;
}

Collider2D* Physics2DWorld::OverlapPoint(Vector2 point, int layerMask) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return nullptr;
    Sync();
    return FirstContaining(point, layerMask);
}

RaycastHit2D Physics2DWorld::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    RaycastHit2D hit;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(direction.x) ||
        !std::isfinite(direction.y) || std::isnan(distance))
        return hit;
    Sync();
    Vector2 d = direction.normalized();
    if (d.sqrMagnitude() == 0.0f || distance <= 0.0f) {
        hit.collider = FirstContaining(origin, layerMask);
        hit.point = origin;
        return hit;
    }
    if (_settings.queriesStartInColliders) {
        if (Collider2D* inside = FirstContaining(origin, layerMask)) {
            hit.collider = inside;
            hit.point = origin;
            hit.normal = -d;
            return hit;
        }
    }
    // Box2D casts segments: an unlimited ray ends just past the farthest shape.
    float length = distance;
    if (!std::isfinite(length)) {
        length = 1.0f;
        for (b2Body* b = _world->GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->IsEnabled() ? b->GetFixtureList() : nullptr; f; f = f->GetNext()) {
                const b2AABB& box = f->GetAABB(0);
                float dx = std::max(std::fabs(box.lowerBound.x - origin.x), std::fabs(box.upperBound.x - origin.x));
                float dy = std::max(std::fabs(box.lowerBound.y - origin.y), std::fabs(box.upperBound.y - origin.y));
                length = std::max(length, dx + dy + 1.0f);
            }
    }
    struct Closest final : b2RayCastCallback {
        const Physics2DWorld* world;
        int mask;
        Collider2D* collider = nullptr;
        b2Vec2 point, normal;
        float fraction = 1.0f;
        float ReportFixture(b2Fixture* fixture, const b2Vec2& p, const b2Vec2& n, float f) override {
            Collider2D* c = ColliderOf(fixture);
            if (!c || !world->Accepts(*c, mask)) return -1.0f; // skip, keep going
            // Equal fractions: the older collider wins, so results do not depend on tree order.
            if (collider && f == fraction && c->instanceId() > collider->instanceId()) return f;
            collider = c;
            point = p;
            normal = n;
            fraction = f;
            return f;
        }
    } closest;
    closest.world = this;
    closest.mask = layerMask;
    _world->RayCast(&closest, ToB2(origin), ToB2(origin + d * length));
    if (!closest.collider) return hit;
    hit.collider = closest.collider;
    hit.point = FromB2(closest.point);
    hit.normal = FromB2(closest.normal);
    hit.distance = closest.fraction * length;
    hit.fraction = std::isfinite(distance) ? hit.distance / distance : 0.0f;
    return hit;
}

RaycastHit2D Physics2DWorld::GetRayIntersection(const Ray& ray, float distance, int layerMask) {
    RaycastHit2D hit;
    const Vector3 o = ray.origin, d = ray.direction;
    if (!std::isfinite(o.x) || !std::isfinite(o.y) || !std::isfinite(o.z) || !std::isfinite(d.x) ||
        !std::isfinite(d.y) || !std::isfinite(d.z) || std::isnan(distance))
        return hit;
    if (std::fabs(d.z) < 1e-6f) {
        Vector2 planar{d.x, d.y};
        float scale = planar.magnitude();
        // Distances along the ray become distances along its x-y part.
        RaycastHit2D flat = Raycast({o.x, o.y}, planar, scale > 0.0f ? distance * scale : 0.0f, layerMask);
        if (flat && scale > 0.0f) {
            flat.distance /= scale;
            flat.fraction = std::isfinite(distance) ? flat.distance / distance : 0.0f;
        }
        return flat;
    }
    Sync();
    float bestT = 0.0f;
    for (Collider2D* c : _colliders) {
        if (!Accepts(*c, layerMask)) continue;
        float t = (c->transform().position().z - o.z) / d.z;
        if (t < 0.0f || t > distance) continue;
        if (hit.collider && (t > bestT || (t == bestT && c->instanceId() > hit.collider->instanceId()))) continue;
        b2Vec2 p{o.x + d.x * t, o.y + d.y * t};
        bool inside = false;
        for (b2Fixture* f : c->_fixtures) inside = inside || f->TestPoint(p);
        if (!inside) continue;
        hit.collider = c;
        hit.point = FromB2(p);
        bestT = t;
    }
    if (hit.collider) {
        hit.distance = bestT;
        hit.fraction = std::isfinite(distance) ? bestT / distance : 0.0f;
    }
    return hit;
}

} // namespace Engine

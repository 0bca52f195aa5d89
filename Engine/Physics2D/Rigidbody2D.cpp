// 2D rigid body: properties kept until Box2D has the body, then applied to it.
#include "Engine/Physics2D/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Physics2D/Physics2DWorld.h"

namespace Engine {

namespace {

// Keeps a body's settings in _def and the velocity fields, and mirrors them into Box2D whenever
// _body exists. Setters check the value, store it, then forward it; the motion getters read Box2D
// while there is a body and the stored values or the transform otherwise. _world may be set while
// _body is still null, so the two are tested separately. Angles are degrees in this class and
// radians in Box2D. Changes that disturb the mass data end in ApplyMass.
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    }
    // Reached only by a value outside the enumerators, which is then treated as dynamic.
    return b2_dynamicBody;
}

} // namespace

Rigidbody2D::Rigidbody2D(const Rigidbody2DDef& def) {
    _def.bodyType = def.bodyType;
    _def.freezeRotation = def.freezeRotation;
    _def.simulated = def.simulated;
    // The numeric settings go through the setters so that a bad one is logged and the default in
    // _def survives: a mass of -2 leaves 1. There is no body yet, so these calls only store.
    SetMass(def.mass);
    SetGravityScale(def.gravityScale);
    SetDrag(def.drag);
    SetAngularDrag(def.angularDrag);
}

Rigidbody2D::~Rigidbody2D() {
    // Covers a body destroyed while it is still registered, so that the world does not keep a
    // pointer to it.
    if (_world) _world->Unregister(*this);
}

void Rigidbody2D::OnEnable() { runtime().system<Physics2DWorld>().Register(*this); }

void Rigidbody2D::OnDisable() {
    if (_world) _world->Unregister(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    // Setting the same type again must not reach ResetContacts, which would disturb contacts for
    // nothing.
    if (type == _def.bodyType) return;
    _def.bodyType = type;
    if (!_body) return;
    // Box2D drops the body's contacts on a type change; they are found again in the next step.
    _world->ResetContacts(Physics2DWorld::EndMode::Rebuild, [this, type] { _body->SetType(ToB2(type)); });
    // Box2D recomputes the mass from the fixtures on a type change, so the configured mass has to
    // be put back.
    ApplyMass();
    _body->SetAwake(true);
}

void Rigidbody2D::SetMass(float mass) {
    // The finite test is needed as well, because NaN <= 0 is false. Zero is refused since AddForce
    // divides by the mass.
    if (!std::isfinite(mass) || mass <= 0.0f) {
        Debug::LogError("Rigidbody2D: mass must be a positive number (got " + std::to_string(mass) + "); keeping " +
                        std::to_string(_def.mass));
        return;
    }
    _def.mass = mass;
    // Stays set while there is no body; ApplyMass clears it.
    _massDirty = true;
    if (_body) ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!std::isfinite(scale)) {
        Debug::LogError("Rigidbody2D: gravity scale must be finite; keeping " + std::to_string(_def.gravityScale));
        return;
    }
    _def.gravityScale = scale;
    if (_body) {
        _body->SetGravityScale(scale);
        // Box2D does not apply gravity to a sleeping body, so without this a resting body would
        // ignore the new scale.
        _body->SetAwake(true);
    }
}

void Rigidbody2D::SetDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) {
        Debug::LogError("Rigidbody2D: drag must be >= 0 (got " + std::to_string(drag) + ")");
        return;
    }
    _def.drag = drag;
    if (_body) _body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) {
        Debug::LogError("Rigidbody2D: angular drag must be >= 0 (got " + std::to_string(drag) + ")");
        return;
    }
    _def.angularDrag = drag;
    if (_body) _body->SetAngularDamping(drag);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    _def.freezeRotation = freeze;
    if (!_body) return;
    _body->SetFixedRotation(freeze); // resets the mass data
    // Without this the body would keep the mass Box2D derives from collider area instead of the
    // configured one.
    ApplyMass();
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated == _def.simulated) return;
    _def.simulated = simulated;
    if (!_body) return;
    // Leaving the simulation ends every contact at once, with exit callbacks.
    _world->ResetContacts(simulated ? Physics2DWorld::EndMode::Rebuild : Physics2DWorld::EndMode::Remove,
                          [this, simulated] { _body->SetEnabled(simulated); });
}

Vector2 Rigidbody2D::velocity() const {
    if (!_body) return _velocity;
    b2Vec2 v = _body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    if (!Finite(velocity)) {
        Debug::LogError("Rigidbody2D: velocity must be finite");
        return;
    }
    _velocity = velocity;
    if (_body) _body->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::angularVelocity() const {
    // The stored value is not updated as Box2D turns the body, so it counts only while there is no
    // body.
    return _body ? _body->GetAngularVelocity() * Mathf::Rad2Deg : _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        Debug::LogError("Rigidbody2D: angular velocity must be finite");
        return;
    }
    _angularVelocity = degreesPerSecond;
    if (_body) _body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::position() const {
    if (_body) return {_body->GetPosition().x, _body->GetPosition().y};
    Vector3 p = transform().position();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    if (_body) return _body->GetAngle() * Mathf::Rad2Deg;
    Vector3 right = transform().rotation() * Vector3::right();
    // The angle of the rotated x axis in the world plane: a quarter turn about z takes it to (0,
    // 1), giving 90. This form stays within -180 to 180, while Box2D's angle above keeps counting
    // past a full turn.
    return std::atan2(right.y, right.x) * Mathf::Rad2Deg;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!Finite(force)) {
        Debug::LogError("Rigidbody2D: force must be finite");
        return;
    }
    // Comes before the velocity is touched, so an impulse on a kinematic or static body does not
    // alter its stored velocity either.
    if (_def.bodyType != RigidbodyType2D::Dynamic) return;
    if (_world && !_body) _world->Sync(); // made this frame: make it now
    if (!_body) {
        // Not in a world (inactive object): an impulse still changes the velocity it will start with.
        if (mode == ForceMode2D::Impulse) _velocity += force / _def.mass;
        // A plain force is dropped here, as no step will use it. An impulse of (6, 0) at mass 2
        // has added (3, 0).
        return;
    }
    if (mode == ForceMode2D::Impulse) _body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    else _body->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::MovePosition(Vector2 position) {
    if (!Finite(position)) {
        Debug::LogError("Rigidbody2D: MovePosition needs a finite position");
        return;
    }
    // Only records the request, so a later call made before it is used replaces it.
    _movePosition = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!std::isfinite(degrees)) {
        Debug::LogError("Rigidbody2D: MoveRotation needs a finite angle");
        return;
    }
    _moveRotation = degrees;
}

bool Rigidbody2D::IsAwake() const { return _body && _body->IsAwake(); }

void Rigidbody2D::ApplyMass() {
    _massDirty = false;
    // Clearing the flag for a body that is not dynamic loses nothing: SetBodyType calls this again
    // when the type changes.
    if (!_body || _body->GetType() != b2_dynamicBody) return;
    // Fixtures carry density 1, so Box2D's mass data is the solid area; scale it to the mass.
    float area = 0.0f;
    for (b2Fixture* f = _body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetDensity() <= 0.0f) continue;
        b2MassData piece;
        f->GetMassData(&piece);
        // The sum only tells whether there is a solid fixture; the scaling below divides by the
        // body's mass and needs one.
        area += piece.mass;
    }
    b2MassData data;
    // Recomputes from the fixtures first, since an earlier call has left scaled values in the
    // body.
    _body->ResetMassData();
    _body->GetMassData(&data);
    if (area <= 0.0f) {
        // Only triggers or edges: a point mass that does not turn.
        data.mass = _def.mass;
        data.center.SetZero();
        data.I = 0.0f;
    } else {
        // Box2D gives the inertia about the body's origin, so the offset term comes off before
        // scaling and goes back on with the new mass. A 2 by 1 box centred at (3, 0) has mass 2
        // and inertia 18.83; at mass 4 the central part goes from 0.83 to 1.67 and the total
        // becomes 37.67.
        float offset = b2Dot(data.center, data.center);
        float centralInertia = (data.I - data.mass * offset) * (_def.mass / data.mass);
        data.mass = _def.mass;
        // Box2D asserts that the inertia about the centre stays positive after it subtracts the
        // offset term again; a rounding-sized value means no turning.
        data.I = centralInertia > 8.0f * FLT_EPSILON * (data.mass * offset) + 1e-12f ? centralInertia + data.mass * offset : 0.0f;
    }
    _body->SetMassData(&data);
}

} // namespace Engine

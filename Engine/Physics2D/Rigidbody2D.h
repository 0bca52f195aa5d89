// A 2D rigid body: puts its object (and the colliders on it and its children) under Box2D's control.
//
// The body lives in the Physics2DWorld from OnEnable to OnDisable. Each fixed step the world
// pushes transforms that game code moved into Box2D (a teleport, velocity kept), steps, and
// writes dynamic and kinematic bodies back: x, y and the rotation about z; z stays as it was.
// Properties may be set at any time, also before the body exists in Box2D (they are applied
// when it is made) and inside contact callbacks. Bad values are logged and ignored.
#pragma once

#include <optional>

#include "Engine/Core/Component.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Physics2D/Physics2DTypes.h"

class b2Body;

namespace Engine {

class Physics2DWorld;

struct Rigidbody2DDef {
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1.0f;          // kilograms, > 0; spread over the solid colliders by their area
    float gravityScale = 1.0f;  // multiple of the world's gravity, any finite value (0: no gravity)
    float drag = 0.0f;          // linear damping, 1/s, >= 0
    float angularDrag = 0.05f;  // angular damping, 1/s, >= 0
    bool freezeRotation = false;
    bool simulated = true;      // false: the body and its colliders leave the simulation and queries
};

class Rigidbody2D : public Component {
public:
    explicit Rigidbody2D(const Rigidbody2DDef& def = {});
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return _def.bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return _def.bodyType == RigidbodyType2D::Kinematic; }
    // true: Kinematic; false: Dynamic.
    void SetIsKinematic(bool kinematic) { SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

    float mass() const { return _def.mass; }
    void SetMass(float mass);
    float gravityScale() const { return _def.gravityScale; }
    void SetGravityScale(float scale);
    float drag() const { return _def.drag; }
    void SetDrag(float drag);
    float angularDrag() const { return _def.angularDrag; }
    void SetAngularDrag(float drag);
    bool freezeRotation() const { return _def.freezeRotation; }
    void SetFreezeRotation(bool freeze);
    bool simulated() const { return _def.simulated; }
    void SetSimulated(bool simulated);

    // Units per second.
    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // The body's pose in Box2D (the transform's until the body exists): world x, y and degrees about z.
    Vector2 position() const;
    float rotation() const;

    // Force: applied over the next fixed step. Impulse: changes the velocity at once. Kinematic
    // and static bodies have no mass and ignore both.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    // Moves the body to the position during the next fixed step, sweeping (and pushing) what
    // lies between, unlike setting the transform, which teleports. Box2D moves a body at most
    // 2 units and a quarter turn in one step; a farther move teleports.
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);

    bool IsAwake() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2DWorld;
    friend class Collider2D;

    void ApplyToBody();
    void ApplyMass();

    Rigidbody2DDef _def;
    Vector2 _velocity;               // kept while there is no Box2D body
    float _angularVelocity = 0.0f;   // degrees per second, same
    std::optional<Vector2> _movePosition;
    std::optional<float> _moveRotation;
    Physics2DWorld* _world = nullptr; // set while registered
    b2Body* _body = nullptr;
    Vector2 _syncedPosition;         // the transform pose last exchanged with Box2D
    float _syncedAngle = 0.0f;       // radians
    bool _massDirty = true;
};

} // namespace Engine

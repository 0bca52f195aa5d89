// A capsule that game code walks through the 3D world: it slides along solid colliders, climbs low steps and knows when it stands.
//
// The capsule stands upright whatever the object's rotation. Move sweeps it against every
// enabled solid collider except those of its own object and its children, so it never passes
// through one at any speed. Each Move runs three passes:
//  1. up by the motion's upward part, plus stepOffset when it moves sideways while grounded;
//  2. sideways, sliding along what it meets (up to 4 slides); surfaces steeper than slopeLimit
//     act as upright walls, so the capsule cannot climb them;
//  3. down by the motion's downward part plus the height gained for the step; it stops on the
//     first walkable surface and slides down steeper ones.
// A step attempt whose third pass lands on nothing walkable is undone and the move run again
// without it. The capsule keeps skinWidth units away from surfaces.
// Collision flags: Below for a surface no steeper than slopeLimit, Above for one facing down
// (more than 30° below the horizontal), Sides for the rest. isGrounded is Below of the last Move.
// The controller is a collider too: trigger zones sense it (unless detectCollisions is off).
#pragma once

#include <cstdint>

#include "Engine/Physics/Collider.h"

namespace Engine {

enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) { return (flags & flag) != CollisionFlags::None; }

struct CharacterControllerDef {
    float radius = 0.5f;          // units, > 0; scaled by the larger of the x and z scale
    float height = 2.0f;          // units end to end, >= 0; scaled by the y scale; below 2 × radius: a sphere
    Vector3 center = {};          // local offset of the capsule's centre from the object's origin (Collider::center)
    float skinWidth = 0.08f;      // units kept between the capsule and surfaces, 0.0001..radius
    float slopeLimit = 45.0f;     // steepest walkable surface, degrees 0..90
    float stepOffset = 0.3f;      // tallest step climbed, units >= 0 (0: no climbing)
    float minMoveDistance = 0.001f; // a shorter Move does nothing, units >= 0
    bool detectCollisions = true;   // false: other controllers and trigger zones ignore this one
    bool enableOverlapRecovery = true; // push out of solid colliders the capsule starts inside
};

class CharacterController : public Collider {
public:
    explicit CharacterController(const CharacterControllerDef& def = {});

    // Moves by `motion` (world units) as described above and returns what it touched.
    // Logs an error and does nothing while the controller is disabled or its object inactive.
    CollisionFlags Move(Vector3 motion);
    // Moves at `speed` (units per second, y ignored) for this frame's deltaTime, with gravity
    // building up a fall while not grounded. Returns isGrounded.
    bool SimpleMove(Vector3 speed);

    bool isGrounded() const { return HasFlag(_flags, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return _flags; }
    // The last Move's displacement over deltaTime, units per second.
    Vector3 velocity() const { return _velocity; }

    float radius() const { return _def.radius; }
    void SetRadius(float radius);
    float height() const { return _def.height; }
    void SetHeight(float height);
    float skinWidth() const { return _def.skinWidth; }
    void SetSkinWidth(float width);
    float slopeLimit() const { return _def.slopeLimit; }
    void SetSlopeLimit(float degrees);
    float stepOffset() const { return _def.stepOffset; }
    void SetStepOffset(float offset);
    float minMoveDistance() const { return _def.minMoveDistance; }
    void SetMinMoveDistance(float distance);
    bool detectCollisions() const { return _def.detectCollisions; }
    void SetDetectCollisions(bool detect) { _def.detectCollisions = detect; }
    bool enableOverlapRecovery() const { return _def.enableOverlapRecovery; }
    void SetEnableOverlapRecovery(bool recover) { _def.enableOverlapRecovery = recover; }

protected:
    Shape3D ComputeShape() const override;
    bool canBeTrigger() const override { return false; }

private:
    class Mover;

    CharacterControllerDef _def;
    CollisionFlags _flags = CollisionFlags::None;
    Vector3 _velocity;
    float _fallSpeed = 0.0f; // SimpleMove's built-up vertical speed, units per second
};

} // namespace Engine

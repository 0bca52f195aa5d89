// The base of the 2D colliders: a shape on the nearest Rigidbody2D up the hierarchy, or on a static body of its own.
//
// A collider is in the world from OnEnable to OnDisable (disabling it, deactivating or destroying
// its object removes its shape; touching colliders get their exit callbacks at once). Its shape
// is built in its object's space, scaled by the transform's lossy scale, at the next fixed step
// or query; changing a property rebuilds it there. A collider that is a trigger senses overlaps
// (OnTriggerEnter2D/Stay2D/Exit2D) and stops nothing; a solid one collides (OnCollision...2D).
// Callbacks reach every Behaviour of the collider's object and, for a collider on a child of its
// body, of the body's object too (see Physics2DWorld for their timing).
#pragma once

#include <span>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Physics2D/Physics2DTypes.h"

class b2Body;
class b2Fixture;

namespace Engine {

class Physics2DWorld;
class Rigidbody2D;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // Shift of the shape in the object's local space (before scale).
    Vector2 offset() const { return _offset; }
    void SetOffset(Vector2 offset);
    const PhysicsMaterial2D& material() const { return _material; }
    void SetMaterial(const PhysicsMaterial2D& material);

    // The nearest enabled Rigidbody2D on this object or an ancestor; null for a static collider.
    [[nodiscard]] Rigidbody2D* attachedRigidbody() const;
    // True if the world point lies inside the shape (synced with the transforms first).
    [[nodiscard]] bool OverlapPoint(Vector2 point) const;

    // Receives the outline of a collider in its object's local space, offset applied, before
    // the lossy scale; the world scales, places and checks it and builds the Box2D shapes.
    class ShapeSink {
    public:
        virtual void Circle(Vector2 center, float radius) = 0;
        // A closed outline in either winding; concave outlines are split into convex pieces.
        virtual void Polygon(std::span<const Vector2> points) = 0;
        // An open chain of two-sided segments.
        virtual void Edges(std::span<const Vector2> points) = 0;

    protected:
        ~ShapeSink() = default;
    };

protected:
    virtual void DescribeShape(ShapeSink& sink) const = 0;
    // Rebuilds the shape at the next fixed step or query.
    void MarkShapeChanged() { _shapeDirty = true; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2DWorld;

    bool _isTrigger = false;
    Vector2 _offset;
    PhysicsMaterial2D _material;

    // Box2D state, owned by the world while registered.
    Physics2DWorld* _world = nullptr;
    std::vector<b2Fixture*> _fixtures;
    b2Body* _body = nullptr;          // the body carrying the fixtures
    b2Body* _ownBody = nullptr;       // a static body of this collider's own, when it has no Rigidbody2D
    Rigidbody2D* _attached = nullptr; // the Rigidbody2D the fixtures were built on
    bool _built = false;
    bool _builtTrigger = false;
    bool _shapeDirty = true;
    Vector2 _builtScale;              // lossy scale x, y the shape was built with
    Vector2 _builtPosition;           // collider pose relative to the body it was built on
    float _builtAngle = 0.0f;         // radians
    Vector2 _syncedPosition;          // own static body: the transform pose last pushed
    float _syncedAngle = 0.0f;
};

} // namespace Engine

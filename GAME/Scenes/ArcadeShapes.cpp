// The arcade world's building blocks.
#include "GAME/Scenes/ArcadeShapes.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Navigation/NavMeshSource.h"
#include "Engine/Physics/BoxCollider.h"
#include "GAME/Scenes/BlockRenderer.h"

namespace GAME::Scenes::ArcadeShapes {

using namespace Engine;

// Makes named child objects under a parent and dresses them as flat ground shapes, pictured boxes
// or solid boxes. Flat and Block both start from Child, and Solid builds on Block, so positions
// are in the parent's space and turn with it.
GameObject& Child(Transform& parent, const std::string& name, Vector3 localPosition) {
    GameObject& go = GameObject::Create(name, &parent);
    go.transform().SetLocalPosition(localPosition);
    return go;
}

ShapeRenderer& Flat(Transform& parent, const std::string& name, Vector3 at, Vector2 size, Color color, int order, ShapeKind kind) {
    GameObject& go = Child(parent, name, at);
    // After the quarter turn the shape's height, size.y, runs along the parent's z axis.
    go.transform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
    auto& shape = go.AddComponent<ShapeRenderer>();
    shape.shape = kind;
    shape.size = size;
    shape.color = color;
    shape.order = order;
    return shape;
}

BlockRenderer& Block(Transform& parent, const std::string& name, Vector3 at, Vector3 size, Color color, int order) {
    auto& block = Child(parent, name, at).AddComponent<BlockRenderer>();
    block.size = size;
    block.color = color;
    block.order = order;
    return block;
}

BlockRenderer& Solid(Transform& parent, const std::string& name, float x, float z, Vector3 size, Color color) {
    BlockRenderer& block = Block(parent, name, {x, 0, z}, size, color);
    GameObject& go = block.gameObject();
    // The block stands on its base while the collider is placed by its centre, so the centre is
    // raised by half the height: 0.65 for a box 1.3 high. The obstacle below uses the same box, so
    // the mesh and the collisions agree.
    go.AddComponent<BoxCollider>(size).SetCenter({0, size.y * 0.5f, 0});
    go.AddComponent<NavMeshSource>(NavMeshSourceShape::Box, NavMeshArea::Obstacle, size, Vector3{0, size.y * 0.5f, 0});
    return block;
}

} // namespace GAME::Scenes::ArcadeShapes

// The building blocks of the arcade demo's world and its idle-arcade kit: children placed in
// their parent, flat shapes on the ground, and solid boxes, in the world's draw orders.
#pragma once

#include <string>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/ShapeRenderer.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace GAME::Scenes {
class BlockRenderer;
}

namespace GAME::Scenes::ArcadeShapes {

// Draw orders: ground, marks on it, shadows, solid things, badges over everything.
inline constexpr int kGroundOrder = -30, kMarkOrder = -25, kShadowOrder = -20, kSolidOrder = 0, kBadgeOrder = 50;

Engine::GameObject& Child(Engine::Transform& parent, const std::string& name, Engine::Vector3 localPosition = {});

// A flat shape lying on the ground (the shape's XY plane turned onto XZ).
Engine::ShapeRenderer& Flat(Engine::Transform& parent, const std::string& name, Engine::Vector3 at, Engine::Vector2 size,
                            Engine::Color color, int order, Engine::ShapeKind kind = Engine::ShapeKind::Box);

// A box's picture standing at `at`, its base on the ground.
BlockRenderer& Block(Engine::Transform& parent, const std::string& name, Engine::Vector3 at, Engine::Vector3 size,
                     Engine::Color color, int order = kSolidOrder);

// A box at (x, z) that stops the character and the navigation mesh, with its picture.
BlockRenderer& Solid(Engine::Transform& parent, const std::string& name, float x, float z, Engine::Vector3 size, Engine::Color color);

} // namespace GAME::Scenes::ArcadeShapes

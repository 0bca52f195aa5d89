// The small pieces the game's screens are built from: the palette they share, the camera behind
// them, a round picture, and texts and pictures that let taps through to the buttons under them.
#pragma once

#include <string>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/Rendering/TextAnchor.h"
#include "Engine/UI/UIFactory.h"

namespace Engine {
class Camera;
class Image;
class Scene;
class Text;
class Transform;
} // namespace Engine

namespace GAME::Scenes::ScreenParts {

inline const Engine::Color kPanel = Engine::Color::FromBytes(30, 37, 54, 248);
inline const Engine::Color kGold = Engine::Color::FromBytes(255, 204, 64);
inline const Engine::Color kGem = Engine::Color::FromBytes(196, 110, 214);
inline const Engine::Color kGreen = Engine::Color::FromBytes(56, 158, 72);
inline const Engine::Color kRed = Engine::Color::FromBytes(214, 62, 50);
inline const Engine::Color kSoftText = Engine::Color::FromBytes(198, 208, 226);
inline const Engine::Color kInk = Engine::Color::FromBytes(24, 28, 40); // marks on light discs

// Anchors at the middle of the parent's top and bottom edges.
inline constexpr Engine::Vector2 kTop{0.5f, 1.0f};
inline constexpr Engine::Vector2 kBottom{0.5f, 0.0f};

// The background behind the screens.
inline const Engine::Color kBackground = Engine::Color::FromBytes(24, 32, 48);

// The scene's main camera for a scene that its screens fill: orthographic, over kBackground.
Engine::Camera& ScreenCamera(Engine::Scene& scene);

// A white disc, shared; tinted by the image that shows it.
Engine::SpriteRef Disc();

// `c` darkened by the factor `by`, opaque.
Engine::Color Muted(Engine::Color c, float by);

// A text that takes no taps.
Engine::Text& Label(Engine::Transform& parent, const std::string& name, const std::string& text, Engine::Vector2 at,
                    Engine::Vector2 size, float fontSize, Engine::Color color = Engine::Color::white(),
                    Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter,
                    Engine::Vector2 anchor = Engine::UIFactory::kCentre);

// A picture that takes no taps.
Engine::Image& Picture(Engine::Transform& parent, const std::string& name, Engine::Vector2 at, Engine::Vector2 size,
                       Engine::Color color, Engine::SpriteRef sprite = nullptr, Engine::Vector2 anchor = Engine::UIFactory::kCentre);

} // namespace GAME::Scenes::ScreenParts

// UIFactory: builds the usual user-interface objects (canvas, rectangles, images, texts, buttons,
// sliders, toggles, scroll views) with sensible defaults, for scene builders and tests. Objects
// go under `parent`, in the current runtime; positions and sizes are in the parent's units.
#pragma once

#include <string>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/Rendering/TextAnchor.h"

namespace Engine {

class Button;
class Canvas;
class Image;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
class Toggle;
class Transform;

class UIFactory {
public:
    static constexpr Vector2 kCentre{0.5f, 0.5f};

    // An overlay canvas scaled from the reference resolution to the screen.
    static Canvas& CreateCanvas(const std::string& name = "Canvas", int sortingOrder = 0,
                                Vector2 referenceResolution = {1080.0f, 1920.0f});
    // A rectangle anchored at one point of its parent (pivot at its centre).
    static RectTransform& CreateRect(const std::string& name, Transform& parent, Vector2 anchoredPosition, Vector2 size,
                                     Vector2 anchor = kCentre);
    // A rectangle filling its parent, `inset` units inside each edge.
    static RectTransform& CreateStretched(const std::string& name, Transform& parent, float inset = 0.0f);
    static Image& CreateImage(const std::string& name, Transform& parent, Vector2 anchoredPosition, Vector2 size,
                              Color color = Color::white(), SpriteRef sprite = nullptr, Vector2 anchor = kCentre);
    static Text& CreateText(const std::string& name, Transform& parent, const std::string& text, Vector2 anchoredPosition,
                            Vector2 size, float fontSize = 36.0f, Color color = Color::white(),
                            TextAnchor alignment = TextAnchor::MiddleCenter, Vector2 anchor = kCentre);
    // A rounded button with a centred label (its child "Text").
    static Button& CreateButton(const std::string& name, Transform& parent, const std::string& label,
                                Vector2 anchoredPosition, Vector2 size, Color background = Color::FromBytes(66, 133, 244),
                                Vector2 anchor = kCentre);
    // A horizontal slider: background, "Fill Area/Fill" and "Handle Slide Area/Handle".
    static Slider& CreateSlider(const std::string& name, Transform& parent, Vector2 anchoredPosition, Vector2 size,
                                float minValue = 0.0f, float maxValue = 1.0f, float value = 0.0f, Vector2 anchor = kCentre);
    static Toggle& CreateToggle(const std::string& name, Transform& parent, Vector2 anchoredPosition, Vector2 size,
                                bool isOn = false, Vector2 anchor = kCentre);
    // A masked viewport with a "Content" child of contentSize anchored at its top-left.
    static ScrollRect& CreateScrollView(const std::string& name, Transform& parent, Vector2 anchoredPosition, Vector2 size,
                                        Vector2 contentSize, Vector2 anchor = kCentre);

    // The rounded white picture that buttons and sliders use, shared.
    static SpriteRef RoundedSprite();
};

} // namespace Engine

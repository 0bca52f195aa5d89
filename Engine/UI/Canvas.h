// Canvas: the top of a user interface, and what the renderer draws of it. Over the screen (the
// default) its rectangle covers the screen and its units are reference pixels scaled to the
// window; in the world it is a plane drawn by the cameras like any renderer. A canvas inside
// another is drawn as part of the one above it.
#pragma once

#include <cstddef>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/IDrawable.h"

namespace Engine {

class Camera;
class CanvasRegistry;
class DrawList;
class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component, public IDrawable {
public:
    Canvas() = default;
    // A canvas destroyed while registered (its OnDisable never ran) leaves the registry.
    ~Canvas() override;

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;             // overlays draw by increasing order, after every camera
    // The scaler of an overlay: layouts authored for referenceResolution fit the window.
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.0f, 1920.0f}; // reference pixels, > 0
    // 0 matches the width, 1 the height, between them a logarithmic blend of the two.
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1.0f; // screen pixels per unit with ConstantPixelSize, > 0
    // A world canvas: the camera for pointer events; null uses the main camera.
    Handle<Camera> worldCamera;

    // Screen pixels per canvas unit of an overlay (1 in the world).
    [[nodiscard]] float scaleFactor() const;
    [[nodiscard]] bool isRootCanvas() const;
    RectTransform& rectTransform() const;
    // The camera that pointer events over this canvas go through (null over the screen).
    [[nodiscard]] Camera* eventCamera() const;

    // Covers the screen with a root overlay's rectangle for the current screen size.
    void ApplyScreen();
    // Draws the graphics below this canvas in hierarchy order (later siblings on top).
    void Draw(DrawList& list, const DrawContext& context) const override;
    int drawOrder() const override { return sortingOrder; }
    // Over the screen or in the world by its render mode; nowhere of its own inside another.
    DrawSpace drawSpace() const override;

protected:
    void Awake() override;
    // Joins the renderer's drawables and the canvas registry while enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CanvasRegistry;
    friend class RectTransform;

    // ApplyScreen with the canvas's own rectangle, which asks for it on every layout call.
    void ApplyScreen(RectTransform& rt);

    // The registry holding this canvas and where, so joining and leaving cost O(1).
    CanvasRegistry* _canvasRegistry = nullptr;
    std::size_t _canvasSlot = 0;

    // What the scaler's factor was last found for: every layout call below a canvas over the
    // screen asks for it (thousands while a battle's floating numbers are made), and it changes
    // only with the screen size or the scaler's settings.
    struct ScaleInputs {
        int width = -1;
        int height = -1;
        Vector2 reference;
        float match = 0.0f;
        bool operator==(const ScaleInputs&) const = default;
    };
    mutable ScaleInputs _scaleInputs;
    mutable float _scale = 1.0f;
};

} // namespace Engine

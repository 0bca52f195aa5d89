// Graphics: the runtime's drawing state — the screen size, the cursor, the enabled cameras and
// drawables — that the logic sets and the back-ends (window, screenshot) read.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Core/EngineSystem.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/DrawableRegistry.h"
#include "Engine/Rendering/Texture.h"

namespace Engine {

class Camera;
class Runtime;

// How the cursor picture is drawn: by the system (Auto) or by the renderer over the frame.
enum class CursorMode { Auto, ForceSoftware };

struct CursorState {
    TextureRef texture;             // null: the system's arrow
    Vector2 hotSpot;                // the click point within the texture, pixels from its top-left
    CursorMode mode = CursorMode::Auto;
    bool visible = true;
    uint64_t version = 0;           // raised by every change, so the window applies changes once
};

class Graphics : public EngineSystem {
public:
    int StepOrder() const override { return StepOrder::Graphics; }
    // The default window: a portrait phone screen of 540 × 960 logical pixels.
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    explicit Graphics(Runtime& runtime) : _runtime(runtime) {}
    static Graphics& Of(Runtime& runtime);

    int screenWidth() const { return _width; }
    int screenHeight() const { return _height; }
    Vector2 screenSize() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    // Sizes below 1 are raised to 1. The window calls this when it is resized.
    void SetScreenSize(int width, int height);

    const CursorState& cursor() const { return _cursor; }
    void SetCursor(TextureRef texture, Vector2 hotSpot, CursorMode mode);
    void SetCursorVisible(bool visible);

    // Enabled cameras in the order they were enabled (cameras keep this list themselves).
    const std::vector<Camera*>& cameras() const { return _cameras; }
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);

    // Enabled drawables (each registers itself in OnEnable and leaves in OnDisable).
    DrawableRegistry& drawables() { return _drawables; }

    Runtime& runtime() const { return _runtime; }

private:
    Runtime& _runtime;
    int _width = kDefaultWidth;
    int _height = kDefaultHeight;
    CursorState _cursor;
    std::vector<Camera*> _cameras;
    DrawableRegistry _drawables;
};

} // namespace Engine

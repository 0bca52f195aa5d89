// A mouse cursor of the scene's own picture, set on the first frame and whenever the window
// regains focus, and put back to the system's arrow when the component goes.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/Cursor.h"
#include "Engine/Rendering/Texture.h"

namespace GAME::Scripts::View {

// Without a texture it logs "NO TEXTURE" and leaves the cursor alone. autoHideSystemCursor makes
// the cursor invisible while the picture is set and visible again when the component goes.
class CustomCursor : public Engine::Behaviour {
public:
    Engine::TextureRef cursorTexture;
    bool autoHideSystemCursor = true;
    Engine::Vector2 hotSpot;       // the click point within the picture, pixels from its top-left
    Engine::CursorMode cursorMode = Engine::CursorMode::Auto;

protected:
    void Start() override { SetCursor(); }
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    void SetCursor();
};

} // namespace GAME::Scripts::View

// The drawing state of a runtime and its façades Screen and Cursor.
#include "Engine/Rendering/Graphics.h"

#include <algorithm>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Cursor.h"
#include "Engine/Rendering/Screen.h"

namespace Engine {

// Holds the cursor, the screen size and the enabled cameras for one runtime. The Screen and Cursor
// functions keep nothing themselves: each looks up the Graphics of Runtime::Current() and forwards
// to it, so they act on whichever runtime is current at the call.
Graphics& Graphics::Of(Runtime& runtime) { return runtime.system<Graphics>(); }

void Graphics::SetScreenSize(int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
}

void Graphics::SetCursor(TextureRef texture, Vector2 hotSpot, CursorMode mode) {
    _cursor.texture = std::move(texture);
    _cursor.hotSpot = hotSpot;
    _cursor.mode = mode;
    // Raised even when the same picture is set again, unlike SetCursorVisible, which leaves the
    // version alone when nothing changes.
    ++_cursor.version;
}

void Graphics::SetCursorVisible(bool visible) {
    if (_cursor.visible == visible) return;
    _cursor.visible = visible;
    ++_cursor.version;
}

void Graphics::AddCamera(Camera& camera) {
    // A camera added twice is still listed once, so the frame gets one pass for it and a single
    // removal is enough.
    if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end()) _cameras.push_back(&camera);
}

void Graphics::RemoveCamera(Camera& camera) { std::erase(_cameras, &camera); }

int Screen::width() { return Graphics::Of(Runtime::Current()).screenWidth(); }
int Screen::height() { return Graphics::Of(Runtime::Current()).screenHeight(); }
void Screen::SetResolution(int width, int height) { Graphics::Of(Runtime::Current()).SetScreenSize(width, height); }

void Cursor::SetCursor(TextureRef texture, Vector2 hotSpot, CursorMode mode) {
    Graphics::Of(Runtime::Current()).SetCursor(std::move(texture), hotSpot, mode);
}
bool Cursor::visible() { return Graphics::Of(Runtime::Current()).cursor().visible; }
void Cursor::SetVisible(bool visible) { Graphics::Of(Runtime::Current()).SetCursorVisible(visible); }

} // namespace Engine

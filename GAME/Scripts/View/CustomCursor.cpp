// The custom cursor.
#include "GAME/Scripts/View/CustomCursor.h"

#include "Engine/Debug/Log.h"

namespace GAME::Scripts::View {

// Applies a custom mouse cursor at Start and again on each focus gain, then undoes it in
// OnDestroy.
void CustomCursor::SetCursor() {
    if (!cursorTexture) {
        Engine::Debug::LogWarning("NO TEXTURE");
        return;
    }
    Engine::Cursor::SetCursor(cursorTexture, hotSpot, cursorMode);
    if (autoHideSystemCursor) Engine::Cursor::SetVisible(false);
}

void CustomCursor::OnApplicationFocus(bool focused) {
    if (focused) SetCursor();
}

void CustomCursor::OnDestroy() {
    Engine::Cursor::SetCursor(nullptr, {0.0f, 0.0f}, cursorMode);
    // Visibility is touched only under the flag that governs hiding it; with the flag off it stays
    // as it is.
    if (autoHideSystemCursor) Engine::Cursor::SetVisible(true);
}

} // namespace GAME::Scripts::View

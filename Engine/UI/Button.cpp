// Buttons.
#include "Engine/UI/Button.h"

namespace Engine {

// Runs button-0 clicks through Press, so player and code share one interactable check.
void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != 0) return;
    Press();
}

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

} // namespace Engine

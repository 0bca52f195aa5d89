// Toggles.
#include "Engine/UI/Toggle.h"

#include "Engine/UI/Graphic.h"

namespace Engine {

// Keeps the graphic's enabled state equal to the flag: clicks go through SetIsOn, which ignores an
// unchanged value and notifies only after the graphic is updated.
void Toggle::Start() { Show(); }

void Toggle::SetIsOn(bool on) {
    if (_isOn == on) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    Show();
}

void Toggle::Show() const {
    if (Graphic* g = graphic.get()) g->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != 0 || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

} // namespace Engine

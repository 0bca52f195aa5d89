// Selectable controls: interactability and state tints.
#include "Engine/UI/Selectable.h"

#include "Engine/Core/GameObject.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Graphic.h"

namespace Engine {

// Keeps the target graphic's tint in step with the control's state. The state isn't stored:
// currentState derives it from the interactable, hovered and pressed flags, and whatever changes a
// flag calls ApplyTint afterwards. Awake looks up the graphic that the tinting needs.
void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = Handle<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnEnable() { ApplyTint(); }

void Selectable::OnDisable() {
    _hovered = false;
    _pressed = false;
    // Set directly, because ApplyTint would choose by a state that depends on
    // isActiveAndEnabled().
    if (Graphic* g = targetGraphic.get()) g->SetTint(colors.normalColor);
}

void Selectable::SetInteractable(bool interactable) {
    if (_interactable == interactable) return;
    _interactable = interactable;
    // The press is dropped so it can't reappear when the control becomes interactable again; the
    // hover stays, as the pointer may still be there.
    if (!interactable) _pressed = false;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return _interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

// The order of the tests is the precedence: a control both pressed and hovered reports Pressed.
SelectionState Selectable::currentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pressed) return SelectionState::Pressed;
    if (_hovered) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    switch (currentState()) {
    case SelectionState::Normal: g->SetTint(colors.normalColor); break;
    case SelectionState::Highlighted: g->SetTint(colors.highlightedColor); break;
    case SelectionState::Pressed: g->SetTint(colors.pressedColor); break;
    case SelectionState::Disabled: g->SetTint(colors.disabledColor); break;
    }
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _hovered = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _hovered = false;
    ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != 0 || !IsInteractable()) return;
    _pressed = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& data) {
    // Interactability isn't asked here, so a press begun before the control was blocked still
    // ends.
    if (data.button != 0) return;
    _pressed = false;
    ApplyTint();
}

} // namespace Engine

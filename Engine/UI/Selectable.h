// Selectable: the base of the controls a player presses (buttons, toggles, sliders): the
// interactable flag and the colour tint of its target graphic per state.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Color.h"
#include "Engine/UI/PointerHandlers.h"

namespace Engine {

class Graphic;

// Tints multiplied over the target graphic's colour.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    Handle<Graphic> targetGraphic;    // tinted by state; null: the Graphic on this object
    ColorBlock colors;

    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Interactable, active and enabled, and no canvas group above forbids it.
    [[nodiscard]] bool IsInteractable() const;
    [[nodiscard]] SelectionState currentState() const;

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void ApplyTint();

private:
    bool _interactable = true;
    bool _hovered = false;
    bool _pressed = false;
};

} // namespace Engine

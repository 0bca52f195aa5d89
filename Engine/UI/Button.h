// Button: raises onClick when the player clicks it while it is interactable.
#pragma once

#include "Engine/Events/Event.h"
#include "Engine/UI/Selectable.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& data) override;
    // Clicks the button from code (an autoplay bot, a keyboard shortcut): raises onClick only
    // when a player's click would. Returns whether it did.
    bool Press();
};

} // namespace Engine

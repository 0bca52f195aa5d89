// A screen or pop-up of the game on the framework's pop-up stack, so that the back key closes the
// one opened last by taking its own way out.
#pragma once

#include "Engine/Events/Event.h"
#include "Tessera/Scripts/UI/PopUpBase.h"

namespace GAME::UI {

// The game's screens show by activating their objects (the pop-up managers of the battle and the
// menu): this component, on such an object, puts it on the stack each time it is shown and takes
// it off each time it is hidden, however that happens. The back key's Hide() runs onBack, the
// handler of the pop-up's own way out (its close or continue button), which is expected to hide
// it or to leave the scene; so the back key never strands the player behind a half-closed step.
// A pop-up that must not be left by the back key is blocked (BlockBackButton(true)): while it is
// on top the back key does nothing.
class BackKeyPopUp : public Tessera::UI::PopUpBase {
public:
    Engine::Event<> onBack;

    // The back key's close: onBack, then off the stack; a way out that leaves the screen shown
    // (the story dialogue reading on to its next line) keeps it on top for the next press.
    void Hide() override;

protected:
    void BeforeShow() override {}
    // Runs onBack (the back key's close).
    void BeforeHide() override;
    void OnEnable() override { Show(); }
    // Off the stack when hidden by other means than the back key, blocked or not.
    void OnDisable() override;

private:
    bool _closing = false; // inside the back key's Hide: it takes the entry off itself
};

} // namespace GAME::UI

// Opens a pop-up when the player character walks into a trigger zone that names one.
#pragma once

#include "Engine/Core/Component.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace GAME::UI::Popups {
class PopupManager;
}

namespace GAME::Scripts::Player {

// On the player character, beside its collider: a zone whose object carries a PopupHandler shows
// that handler's pop-up as the character enters it; other colliders are ignored.
class PlayerTrigger : public Engine::Behaviour {
protected:
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Tessera::ComponentInjection::ComponentInject<GAME::UI::Popups::PopupManager> _popupManager;
};

} // namespace GAME::Scripts::Player

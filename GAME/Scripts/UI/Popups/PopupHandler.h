// Marks a trigger zone of the scene that opens a pop-up when the walking player character
// enters it.
#pragma once

#include "Engine/Core/Component.h"
#include "GAME/Scripts/UI/Popups/PopupType.h"

namespace GAME::Scripts::UI::Popups {

class PopupHandler : public Engine::Behaviour {
public:
    GAME::UI::Popups::PopupType popupType = GAME::UI::Popups::PopupType::LoadingPopup;
};

} // namespace GAME::Scripts::UI::Popups

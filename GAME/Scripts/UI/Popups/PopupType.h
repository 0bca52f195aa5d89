// The battle scene's pop-ups that other parts of the game open by kind.
#pragma once

#include <cstdint>

namespace GAME::UI::Popups {

enum class PopupType : int32_t {
    WinPopup = 0,
    LosePopup = 1,
    WarriorShopPopup = 2,
    MiniGameFinalPopup = 3,
    FinalWinPopup = 4,
    LoadingPopup = 5,
};

} // namespace GAME::UI::Popups

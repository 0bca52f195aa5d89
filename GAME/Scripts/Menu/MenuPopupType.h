// The menu scene's screens that the menu opens by kind.
#pragma once

#include <cstdint>

namespace GAME::Menu {

enum class MenuPopupType : int32_t {
    MainScreen = 0,
    LoadingScreen = 1,
    WarriorsListScreen = 2,
    WarriorScreen = 3,
};

} // namespace GAME::Menu

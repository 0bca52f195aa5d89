// The menu's first screen.
#include "GAME/Scenes/MenuOpening.h"

#include "GAME/Scripts/Menu/MenuPopupManager.h"

namespace GAME::Scenes {

void MenuOpening::Start() { _menuPopupManager->ShowPopup(Menu::MenuPopupType::MainScreen); }

} // namespace GAME::Scenes

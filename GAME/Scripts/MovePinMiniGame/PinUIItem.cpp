// An icon of the pulls left.
#include "GAME/Scripts/MovePinMiniGame/PinUIItem.h"

#include "Engine/Core/GameObject.h"

namespace GAME::MovePinMiniGame {

void PinUIItem::Use() {
    if (Engine::GameObject* pin = activePin.get()) pin->SetActive(false);
}

} // namespace GAME::MovePinMiniGame

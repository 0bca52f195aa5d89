// A faction's money and buildings.
#include "GAME/Scripts/Factions/FactionController.h"

#include "GAME/Scripts/Basic/Wallet.h"
#include "GAME/Scripts/Buildings/Building.h"

namespace GAME::Scripts::Factions {

// Keeps the faction's balance and passes each change on as a signed amount, which reaches the
// wallet only under player control. Init must run before the buildings can pay in.
void FactionController::Init() {
    for (const auto& building : buildings)
        if (Buildings::Building* b = building.get()) b->AssignOwner(*this);
}

void FactionController::AddMoney(int amount) {
    _money = Basic::Wallet::SaturatingAdd(_money, amount);
    PlayerAddMoney(amount);
}

bool FactionController::SpendMoney(int amount) {
    // A balance equal to the amount is enough: 50 from 50 leaves 0.
    if (_money < amount) return false;
    _money -= amount;
    PlayerAddMoney(-amount);
    return true;
}

void FactionController::PlayerAddMoney(int amount) {
    if (controlType == ControlType::Player) _wallet->AddMoney(amount);
}

} // namespace GAME::Scripts::Factions

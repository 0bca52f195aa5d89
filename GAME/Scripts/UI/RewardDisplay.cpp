// The reward panel.
#include "GAME/Scripts/UI/RewardDisplay.h"

#include <string>

#include "Engine/UI/Text.h"
#include "GAME/Scripts/Basic/Wallet.h"
#include "GAME/Scripts/Waves/WaveManager.h"

namespace GAME::UI {

// Keeps the amounts in fields whether or not the texts are set, so CollectButton pays what the
// last UpdateRewards was given, or 0 of each before the first call.
void RewardDisplay::UpdateRewards(int softAmount, int hardAmount) {
    if (Engine::Text* text = goldText.get()) text->SetText(std::to_string(softAmount));
    if (Engine::Text* text = gemsText.get()) text->SetText(std::to_string(hardAmount));
    _softCurrency = softAmount;
    _hardCurrency = hardAmount;
}

void RewardDisplay::CollectButton() {
    _wallet->AddMoney(_softCurrency);
    _wallet->AddHardCurrency(_hardCurrency);
    _waveManager->NextLevel();
}

} // namespace GAME::UI

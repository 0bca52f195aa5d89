// The pad that buys the workshop.
#include "GAME/Scenes/BuyAreaPad.h"

#include "Engine/Storage/PlayerPrefs.h"
#include "Engine/UI/Text.h"
#include "GAME/Scenes/ArcadeLog.h"
#include "GAME/Scripts/Basic/Wallet.h"
#include "Tessera/Scripts/AdaptiveEnvironment/EnvironmentActivator.h"

namespace GAME::Scenes {

// Sells an area for gold. Start reopens a stored purchase silently and without charge, while
// DoAction takes the price and stores the purchase; both end in Open, which reveals the area and
// retires the pad.
void BuyAreaPad::Say(const std::string& line) const {
    if (ArcadeLog* news = log.get()) news->Say(line);
}

void BuyAreaPad::Start() {
    if (Engine::PlayerPrefs::GetInt(kBoughtKey, 0) == 0) return;
    Say(areaName + ": bought in an earlier run");
    Open(true);
}

void BuyAreaPad::DoAction(Player::CharacterMechanics& character) {
    (void)character;
    Basic::Wallet* wallet = gold.get();
    // The pad stays active until the area has landed, so the flag stops a second payment
    // meanwhile.
    if (_bought || !wallet) return;
    if (wallet->GetMoney() < price) {
        if (Engine::Text* text = message.get()) text->text = "Not enough gold: " + areaName + " costs " + std::to_string(price);
        Say(areaName + ": not enough gold (" + std::to_string(wallet->GetMoney()) + " of " + std::to_string(price) + ")");
        return;
    }
    wallet->AddMoney(-price);
    Engine::PlayerPrefs::SetInt(kBoughtKey, 1);
    Say(areaName + ": bought for " + std::to_string(price) + " gold; it drops from the sky");
    Open(false);
}

void BuyAreaPad::Open(bool silent) {
    _bought = true;
    if (Engine::GameObject* wall = gate.get()) wall->SetActive(false);
    // The callback may run after the drop, when the pad could be gone, so it holds a handle and
    // checks it.
    const Engine::Handle<BuyAreaPad> self(this);
    auto landed = [self, silent] {
        BuyAreaPad* pad = self.get();
        if (!pad) return;
        if (!silent) pad->Say(pad->areaName + ": landed");
        pad->OnAreaShown.Invoke();
        // Its work is done: the pad leaves the ground free.
        pad->gameObject().SetActive(false);
    };
    // With no area set the callback runs at once, so OnAreaShown still fires.
    if (auto* activator = area.get()) activator->Show(silent, landed);
    else landed();
}

} // namespace GAME::Scenes

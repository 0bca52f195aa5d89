// The arcade demo's resource wallet.
#include "GAME/Scenes/ArcadeWallet.h"

#include <cmath>

#include "Engine/UI/Text.h"

namespace GAME::Scenes {

namespace {
// Keeps the coins and gems labels and a one-line summary in step with the wallet's amounts. Setup
// registers both kinds with their own load and save keys, Start shows the loaded amounts, and
// later changes are shown before OnChange is raised. Amounts are floats, so what is shown is
// rounded to the nearest whole number.
std::string Whole(float amount) { return std::to_string(static_cast<long long>(std::lround(amount))); }
} // namespace

void ArcadeWallet::Setup() {
    AddItemType<Coins>(FromUserPrefs(kCoinsKey), ToUserPrefs(kCoinsKey));
    AddItemType<Gems>(FromUserPrefs(kGemsKey), ToUserPrefs(kGemsKey));
}

void ArcadeWallet::Start() {
    Show(GetItemTypeDefinition<Coins>(), GetAmount<Coins>());
    Show(GetItemTypeDefinition<Gems>(), GetAmount<Gems>());
}

void ArcadeWallet::OnChangeResourceAmount(const Tessera::Wallet::WalletItemType& itemType, float currentAmount, float addedAmount) {
    Show(itemType, currentAmount);
    OnChange.Invoke(currentAmount, addedAmount);
}

void ArcadeWallet::Show(const Tessera::Wallet::WalletItemType& itemType, float amount) const {
    // Whatever isn't Coins goes to the gems label, so a third kind would need its own branch.
    const Engine::Handle<Engine::Text>& text = itemType.Is<Coins>() ? coinsText : gemsText;
    if (Engine::Text* label = text.get()) label->text = Whole(amount);
}

std::string ArcadeWallet::Summary() const {
    std::string summary;
    for (const std::type_index& type : itemTypes()) {
        const float amount = GetAmount(type);
        const Tessera::Wallet::WalletItemType& kind = GetItemTypeDefinition(type);
        if (!summary.empty()) summary += ", ";
        // The plural follows the rounded amount, so 1.4 reads "1 coin" and 0 reads "0 coins".
        summary += Whole(amount) + " " + kind.GetShortName() + (std::lround(amount) == 1 ? "" : "s");
    }
    return summary;
}

} // namespace GAME::Scenes

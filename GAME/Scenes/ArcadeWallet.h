// The arcade demo's resource wallet: coins and gems, kept in the key-value store and shown on
// the screen.
#pragma once

#include <string>

#include "Engine/Core/Handle.h"
#include "Tessera/Scripts/Wallet/ResourceWalletBase.h"
#include "Tessera/Scripts/Wallet/WalletItemType.h"

namespace Engine {
class Text;
}

namespace GAME::Scenes {

class Coins : public Tessera::Wallet::WalletItemType {
public:
    std::string GetFullName() const override { return "Coins"; }
    std::string GetShortName() const override { return "coin"; }
    std::string GetUsageDescription() const override { return "Picked up on the way; counted by the tutorial."; }
};

class Gems : public Tessera::Wallet::WalletItemType {
public:
    std::string GetFullName() const override { return "Gems"; }
    std::string GetShortName() const override { return "gem"; }
};

// Each kind is stored as a float under its own key; every change is shown at once and raises
// OnChange (current amount, amount added).
class ArcadeWallet : public Tessera::Wallet::ResourceWalletBase {
public:
    static constexpr const char* kCoinsKey = "ArcadeCoins";
    static constexpr const char* kGemsKey = "ArcadeGems";

    Engine::Handle<Engine::Text> coinsText;
    Engine::Handle<Engine::Text> gemsText;
    WalletEvent OnChange;

    // "3 coins, 1 gem": every kind with its amount, for the report.
    [[nodiscard]] std::string Summary() const;

protected:
    void Setup() override;
    void OnChangeResourceAmount(const Tessera::Wallet::WalletItemType& itemType, float currentAmount, float addedAmount) override;
    // Shows the amounts loaded.
    void Start() override;

private:
    void Show(const Tessera::Wallet::WalletItemType& itemType, float amount) const;
};

} // namespace GAME::Scenes

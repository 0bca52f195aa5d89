// The player's three currencies: soft money, the battle's light currency and hard money.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Events/Event.h"

namespace GAME::Basic {

// Every change stores all three amounts and then raises the three change events, soft, light,
// hard, each with its current amount. Amounts are 32-bit; adding past the range saturates at
// its end instead of wrapping round. Nothing keeps an amount from going negative: spenders
// check the balance first. A new wallet starts with the light currency at 0.
class Wallet : public Engine::Behaviour {
public:
    Engine::Event<int> OnChangeSoftCurrency;
    Engine::Event<int> OnChangeLightCurrency;
    Engine::Event<int> OnChangeHardCurrency;

    int GetMoney() const { return _softCurrency; }
    int GetLightCurrency() const { return _lightCurrency; }
    int GetHardCurrency() const { return _hardCurrency; }

    // Add `value` (negative to spend), then store and announce.
    void AddMoney(int value);
    void AddLightCurrency(int value);
    void AddHardCurrency(int value);
    void ResetLightCurrency();

    // a + b held within the 32-bit range.
    [[nodiscard]] static int SaturatingAdd(int a, int b);

protected:
    // Loads the three amounts (0 where none is stored), zeroes the light currency, saves.
    void Awake() override;
    // Developer keys: M adds 1000 soft money, L adds 1000 light currency.
    void Update() override;

private:
    void Init();
    void Save();

    int _softCurrency = 0;
    int _lightCurrency = 0;
    int _hardCurrency = 0;
};

} // namespace GAME::Basic

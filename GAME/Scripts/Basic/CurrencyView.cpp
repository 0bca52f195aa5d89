// The currency labels.
#include "GAME/Scripts/Basic/CurrencyView.h"

#include "Engine/UI/Text.h"
#include "GAME/Scripts/Basic/Wallet.h"
#include "Tessera/Scripts/Basic/Formatters.h"

namespace GAME::Basic {

// Keeps three labels in step with the wallet. OnEnable subscribes one handler per currency, and
// each handler passes its amount to Show, which formats it. The events report changes only, so
// Start reads the current amounts once to fill the labels before anything changes. Without a
// wallet both steps do nothing.
void CurrencyView::OnEnable() {
    Wallet* wallet = _wallet.get();
    if (!wallet) return;
    // Remembers which wallet holds the listeners, so that OnDisable removes the ids from that same
    // wallet and not from whatever the injection yields later.
    _listenedWallet = wallet;
    _softListener = wallet->OnChangeSoftCurrency.AddListener(*this, [this](int amount) { ChangeSoftCurrency(amount); });
    _lightListener = wallet->OnChangeLightCurrency.AddListener(*this, [this](int amount) { ChangeLightCurrency(amount); });
    _hardListener = wallet->OnChangeHardCurrency.AddListener(*this, [this](int amount) { ChangeHardCurrency(amount); });
}

void CurrencyView::OnDisable() {
    // The wallet may have been destroyed first, in which case there is nothing to remove.
    if (Wallet* wallet = _listenedWallet.get()) {
        wallet->OnChangeSoftCurrency.RemoveListener(_softListener);
        wallet->OnChangeLightCurrency.RemoveListener(_lightListener);
        wallet->OnChangeHardCurrency.RemoveListener(_hardListener);
    }
    _listenedWallet = nullptr;
}

void CurrencyView::Start() {
    const Wallet* wallet = _wallet.get();
    if (!wallet) return;
    ChangeSoftCurrency(wallet->GetMoney());
    ChangeLightCurrency(wallet->GetLightCurrency());
    ChangeHardCurrency(wallet->GetHardCurrency());
}

void CurrencyView::ChangeSoftCurrency(int amount) { Show(softCurrencyDisplayText.get(), amount); }
void CurrencyView::ChangeLightCurrency(int amount) { Show(lightCurrencyDisplayText.get(), amount); }
void CurrencyView::ChangeHardCurrency(int amount) { Show(hardCurrencyDisplayText.get(), amount); }

void CurrencyView::Show(Engine::Text* text, int amount) {
    // A label that is not assigned is skipped, and the others still update.
    if (text) text->SetText(Tessera::Basic::Formatters::FormatMoney(static_cast<float>(amount), false));
}

} // namespace GAME::Basic

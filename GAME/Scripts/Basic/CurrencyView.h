// Shows the wallet's three amounts in the money format, each in its own label.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Events/Event.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace Engine {
class Text;
}

namespace GAME::Basic {

class Wallet;

class CurrencyView : public Engine::Behaviour {
public:
    // Any of them may be absent.
    Engine::Handle<Engine::Text> softCurrencyDisplayText;
    Engine::Handle<Engine::Text> lightCurrencyDisplayText;
    Engine::Handle<Engine::Text> hardCurrencyDisplayText;

protected:
    // Listens to the wallet's three events while enabled.
    void OnEnable() override;
    void OnDisable() override;
    // Shows the current amounts.
    void Start() override;

private:
    void ChangeSoftCurrency(int amount);
    void ChangeLightCurrency(int amount);
    void ChangeHardCurrency(int amount);
    static void Show(Engine::Text* text, int amount);

    Tessera::ComponentInjection::ComponentInject<Wallet> _wallet;
    Engine::ListenerId _softListener = 0, _lightListener = 0, _hardListener = 0;
    Engine::Handle<Wallet> _listenedWallet; // the wallet the listeners above are on
};

} // namespace GAME::Basic

// The pad in front of the east gate that buys the workshop: stand on it until its ring is full,
// and if the gold covers the price the gate opens and the workshop drops from the sky.
//
// The purchase is kept under kBoughtKey, so in a later run the gate is open and the workshop
// stands from the start (shown silently, without the drop) and the pad is gone.
#pragma once

#include <functional>
#include <string>

#include "Engine/Core/Handle.h"
#include "Engine/Events/Event.h"
#include "GAME/Scenes/PadFill.h"
#include "GAME/Scripts/Player/CharacterMechanics.h"
#include "Tessera/Scripts/IdleArcade/TimerButton.h"

namespace Engine {
class Text;
}
namespace GAME::Basic {
class Wallet;
}
namespace Tessera::AdaptiveEnvironment {
class EnvironmentActivator;
}

namespace GAME::Scenes {

class ArcadeLog;

class BuyAreaPad : public Tessera::IdleArcade::TimerButton<Player::CharacterMechanics, PadFill> {
public:
    static constexpr const char* kBoughtKey = "ArcadeWorkshopBought";

    int price = 40;                                                   // gold
    Engine::Handle<Basic::Wallet> gold;                               // pays the price
    std::string areaName = "the workshop";
    Engine::Handle<Tessera::AdaptiveEnvironment::EnvironmentActivator> area; // what the purchase reveals
    Engine::Handle<Engine::GameObject> gate;                          // hidden by the purchase
    Engine::Handle<Engine::Text> message;                             // "Not enough gold ..."
    Engine::Handle<ArcadeLog> log;
    Engine::Event<> OnAreaShown; // the area stands: landed after the drop, or shown at the start

    [[nodiscard]] bool bought() const { return _bought; }

protected:
    // An area bought in an earlier run stands from the first frame.
    void Start() override;
    void DoAction(Player::CharacterMechanics& character) override;

private:
    void Open(bool silent);
    void Say(const std::string& line) const;

    bool _bought = false;
};

} // namespace GAME::Scenes

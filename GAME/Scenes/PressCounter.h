// The workshop's press: while the character stands at its counter, the crates of its stack fly
// onto the press one after another, each paying `pricePerCrate` gold when it lands.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Events/Event.h"

namespace GAME::Basic {
class Wallet;
}

namespace GAME::Scenes {

class ArcadeLog;
class CrateStack;

// On an object with a trigger collider in front of the press.
class PressCounter : public Engine::Behaviour {
public:
    Engine::Handle<Engine::Transform> platform; // where the crates land, on the press
    Engine::Handle<Basic::Wallet> gold;
    Engine::Handle<ArcadeLog> log;
    int pricePerCrate = 8;  // gold
    float interval = 0.25f; // seconds from one crate's throw to the next
    Engine::Event<int> OnPressed; // every crate that landed: how many this run

    [[nodiscard]] int pressedThisRun() const { return _pressed; }

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void Update() override;

private:
    void Landed();
    void Report();

    Engine::Handle<CrateStack> _stack; // of the character at the counter
    float _t = 0.0f;
    int _thrown = 0;   // crates of this visit
    int _inFlight = 0; // thrown and not landed yet
    int _pressed = 0;  // crates landed this run
    int _earned = 0;   // gold of this visit
};

} // namespace GAME::Scenes

// The workshop's press.
#include "GAME/Scenes/PressCounter.h"

#include <string>

#include "Engine/Core/Time.h"
#include "Engine/Physics/Collider.h"
#include "GAME/Scenes/ArcadeCrate.h"
#include "GAME/Scenes/ArcadeLog.h"
#include "GAME/Scenes/ArcadeWorld.h"
#include "GAME/Scenes/CrateStack.h"
#include "GAME/Scripts/Basic/Wallet.h"

namespace GAME::Scenes {

void PressCounter::OnTriggerEnter(Engine::Collider& other) {
    CrateStack* stack = other.gameObject().GetComponent<CrateStack>();
    // Colliders without a crate stack on their own object start no visit.
    if (!stack) return;
    _stack = stack;
    _t = interval; // the first crate goes at once
    // _inFlight is not reset with the visit's figures, because crates still in the air will each
    // lower it when they land.
    _thrown = 0;
    _earned = 0;
}

void PressCounter::OnTriggerExit(Engine::Collider& other) {
    if (!_stack || other.gameObject().GetComponent<CrateStack>() != _stack.get()) return;
    _stack = nullptr;
    // With crates still in the air the report is left to Landed(), which sees the last one down.
    if (_inFlight == 0) Report();
}

void PressCounter::Update() {
    CrateStack* stack = _stack.get();
    Engine::Transform* target = platform.get();
    if (!stack || !target || stack->empty()) return;
    _t += Engine::Time::deltaTime();
    if (_t < interval) return;
    // The time over the interval is dropped: with frames of 0.1 s and an interval of 0.25 s, a
    // crate goes every 0.3 s.
    _t = 0.0f;
    ArcadeCrate* crate = stack->Pop();
    if (!crate) return;
    ++_thrown;
    ++_inFlight;
    // The callback runs later, when the press may be gone; the handle then gives null and the
    // landing is ignored.
    const Engine::Handle<PressCounter> self(this);
    crate->ThrowToPlatform(*target, target->position(), target->rotation(), true, [self] {
        if (PressCounter* press = self.get()) press->Landed();
    });
}

void PressCounter::Landed() {
    --_inFlight;
    ++_pressed;
    _earned += pricePerCrate;
    if (Basic::Wallet* wallet = gold.get()) wallet->AddMoney(pricePerCrate);
    OnPressed.Invoke(_pressed);
    // The visit's line once its last crate has landed.
    const CrateStack* stack = _stack.get();
    if (_inFlight == 0 && (!stack || stack->empty())) Report();
}

void PressCounter::Report() {
    // Leaving after the last landing was reported comes here again with zero thrown, so no second
    // line is written.
    if (_thrown == 0) return;
    if (ArcadeLog* news = log.get())
        news->Say("press: " + Count(_thrown, "crate", "crates") + " pressed, +" + std::to_string(_earned) + " gold (" +
                  std::to_string(_pressed) + " this run)");
    _thrown = 0;
    _earned = 0;
}

} // namespace GAME::Scenes

// The character's stack of crates.
#include "GAME/Scenes/CrateStack.h"

#include "Engine/Core/Transform.h"
#include "GAME/Scenes/ArcadeCrate.h"
#include "Tessera/Scripts/Indicator/IntIndicatorBase.h"

namespace GAME::Scenes {

// Keeps a last-in, first-out column of crate handles and brings the indicator up to date whenever
// a crate is pushed or popped.
void CrateStack::Start() { Show(); }

bool CrateStack::Push(ArcadeCrate& crate) {
    if (full()) return false;
    // Worked out before the crate is added, while count() is still the new crate's index: with two
    // carried and a spacing of 0.62, the slot lies 1.24 above `base`.
    const Engine::Vector3 slot = transform().TransformPoint(base + Engine::Vector3{0.0f, spacing * static_cast<float>(count()), 0.0f});
    _crates.emplace_back(&crate);
    crate.ThrowToPlayer(transform(), slot, transform().rotation());
    Show();
    return true;
}

ArcadeCrate* CrateStack::Pop() {
    // A crate destroyed while carried simply leaves the stack.
    while (!_crates.empty()) {
        ArcadeCrate* top = _crates.back().get();
        _crates.pop_back();
        if (top) {
            Show();
            return top;
        }
    }
    Show();
    return nullptr;
}

void CrateStack::Show() const {
    if (Tessera::Indicator::IntIndicatorBase* shown = indicator.get()) shown->SetValue(count(), capacity);
}

} // namespace GAME::Scenes

// The workshop's crate chute.
#include "GAME/Scenes/CrateChute.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "GAME/Scenes/CrateYard.h"

namespace GAME::Scenes {

// Fills a yard with crates made from a template: Run stands the first batch at once, then Update
// sends one more per interval while the yard has room.
ArcadeCrate* CrateChute::Make() {
    if (!crate) return nullptr;
    Engine::GameObject& made = runtime().Instantiate(crate, transform().position(), transform().rotation());
    return made.GetComponent<ArcadeCrate>();
}

void CrateChute::Run() {
    if (_running) return;
    _running = true;
    CrateYard* place = yard.get();
    for (int i = 0; place && i < startCrates && !place->full(); ++i)
        if (ArcadeCrate* made = Make()) place->StoreSilently(*made);
}

void CrateChute::Update() {
    CrateYard* place = yard.get();
    if (!_running || !place || place->full()) {
        // Waiting on a full yard saves up no time: once room appears, the next crate takes a whole
        // interval.
        _t = 0.0f;
        return;
    }
    _t += Engine::Time::deltaTime();
    if (_t < interval) return;
    _t = 0.0f;
    if (ArcadeCrate* made = Make()) place->Store(*made);
}

} // namespace GAME::Scenes

// The yard's loading pad.
#include "GAME/Scenes/LoadCratesPad.h"

#include <string>

#include "GAME/Scenes/ArcadeCrate.h"
#include "GAME/Scenes/ArcadeLog.h"
#include "GAME/Scenes/ArcadeWorld.h"
#include "GAME/Scenes/CrateYard.h"

namespace GAME::Scenes {

// Moves crates one by one from the yard to a visitor's stack and logs how the visit ended.
// DoAction resets the visit's counters and names the stack to fill; DoProcess then runs once per
// step and returns false to stop. OnTriggerExit covers the visitor who leaves early.
Engine::Handle<CrateStack> LoadCratesPad::DoAction(Player::CharacterMechanics& character) {
    _steps = 0;
    _loaded = 0;
    return character.GetComponent<CrateStack>();
}

bool LoadCratesPad::DoProcess(Engine::Handle<CrateStack>& stack) {
    CrateStack* carried = stack.get();
    CrateYard* place = yard.get();
    if (!carried || !place) return false;
    if (carried->full()) {
        Finish("the stack is full");
        return false;
    }
    if (place->ItemsCount() == 0) {
        Finish("the yard is empty");
        return false;
    }
    // With stepsPerCrate at 2, the first step only counts and the second moves a crate.
    if (++_steps < stepsPerCrate) return true;
    _steps = 0;
    if (ArcadeCrate* crate = place->Take()) {
        carried->Push(*crate);
        ++_loaded;
        ++_loadedThisRun;
    }
    // Checked again after the push, so the crate that fills the stack ends the run without a
    // further step.
    if (!carried->full()) return true;
    Finish("the stack is full");
    return false;
}

void LoadCratesPad::OnTriggerExit(Engine::Collider& other) {
    // Read before the base call, which may end the process; the report is made only if this exit
    // ended it.
    const bool loading = processStarted();
    TimerProcessButton::OnTriggerExit(other);
    if (loading && !processStarted()) Finish("you walked off");
}

void LoadCratesPad::Finish(const char* why) {
    if (ArcadeLog* news = log.get())
        news->Say("loading pad: " + Count(_loaded, "crate", "crates") + " onto the stack, " + why + "; " +
                  std::to_string(yard ? yard->ItemsCount() : 0) + " left in the yard");
}

} // namespace GAME::Scenes

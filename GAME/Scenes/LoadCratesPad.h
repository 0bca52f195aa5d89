// The yard's loading pad: after a second of standing on it, crates fly from the yard onto the
// character's stack, one every `stepsPerCrate` process steps (a tenth of a second each), for as
// long as the character stays, the stack has room and the yard has crates.
#pragma once

#include "Engine/Core/Handle.h"
#include "GAME/Scenes/CrateStack.h"
#include "GAME/Scenes/PadFill.h"
#include "GAME/Scripts/Player/CharacterMechanics.h"
#include "Tessera/Scripts/IdleArcade/TimerProcessButton.h"

namespace GAME::Scenes {

class ArcadeLog;
class CrateYard;

class LoadCratesPad
    : public Tessera::IdleArcade::TimerProcessButton<Player::CharacterMechanics, PadFill, Engine::Handle<CrateStack>> {
public:
    Engine::Handle<CrateYard> yard;
    Engine::Handle<ArcadeLog> log;
    int stepsPerCrate = 2; // process steps from one crate to the next, >= 1

    [[nodiscard]] int loadedThisRun() const { return _loadedThisRun; }

protected:
    // The character's stack is what the steps fill.
    Engine::Handle<CrateStack> DoAction(Player::CharacterMechanics& character) override;
    bool DoProcess(Engine::Handle<CrateStack>& stack) override;
    // A character that walks off while crates fly still hears how many it got.
    void OnTriggerExit(Engine::Collider& other) override;

private:
    void Finish(const char* why);

    int _steps = 0;
    int _loaded = 0;        // crates of this visit
    int _loadedThisRun = 0;
};

} // namespace GAME::Scenes

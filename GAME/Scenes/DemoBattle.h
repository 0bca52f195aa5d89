// The battle demo: two armies of the game's unit kinds fight to the end on a map with obstacles,
// with a line per death and a final line with the winner; on the screen, the units standing on
// each side and, at the end, a banner with the winner.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "GAME/Scenes/BattleKit.h"
#include "GAME/Scenes/BattleScreens.h"

namespace Engine {
class Runtime;
}
namespace GAME::Battle {
class BattleController;
}
namespace GAME::Units {
class UnitBase;
}

namespace GAME::Scenes {

struct DemoBattleDef {
    int perSide = 10;                // units on each side, hero included on the player's
    float timeLimit = 600.0f;        // game seconds before the battle is called a draw
    std::FILE* report = stdout;      // where the lines go; null: nowhere
};

// Places both armies on its first frame, starts the battle, reports every death and the end,
// then asks the application to quit.
class DemoBattle : public Engine::Behaviour {
public:
    DemoBattleDef settings;
    BattleServices services;
    BattleMapDef map;
    // Marks the battle as started for the spells' timers; switched off, so that it decides
    // nothing: the demo has no waves, wallet or pop-ups, and ends the battle itself.
    Engine::Handle<Battle::BattleController> battleController;
    BannerView banner; // shown at the end with the winner

    bool finished() const { return _finished; }
    const std::string& result() const { return _result; }
    int deaths() const { return _deaths; }

protected:
    void Start() override;
    void Update() override;

private:
    void Spawn();
    void Report(const std::string& line);
    void Check(bool playerSide);
    void Finish(const std::string& winner);

    std::vector<Engine::Handle<Units::UnitBase>> _lastPlayers, _lastEnemies;
    bool _finished = false;
    std::string _result;
    int _deaths = 0;
};

// Registers the demo as build index 0.
void RegisterDemoBattle(Engine::Runtime& runtime, DemoBattleDef settings);

} // namespace GAME::Scenes

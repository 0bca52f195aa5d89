// The idle-arcade kit in the arcade demo, one piece per function, each adding its part of the kit
// to the built world before it wakes (see DemoArcadeDef::pieces). Read in order, they show what
// a scene sets up for each piece of the kit:
//   AddNews       the pieces' news line, which the demo prints
//   AddCompass    an arrow at the character's feet pointing at the current objective
//   AddWorkshop   a stand-on pad that buys the plot behind the east gate, which drops from the sky;
//                 the workshop on it, whose roof hides while the character is inside; its press
//   AddCrates     the crates: a yard (a warehouse block) filled by a chute, a pad that loads them
//                 onto the character's stack while it stands there, the stack, and two indicators
//   AddTreasures  the treasure book: treasures that drop by rarity and are found by walking into
//                 them, the found pop-up, the book panel and its stars
//   AddMissions   the mission list: earn gold, find a treasure a day; the game pays the rewards
// Each piece that asks something of the player adds its step to the tutorial.
#pragma once

#include <functional>
#include <vector>

#include "GAME/Scenes/ArcadeWorld.h"
#include "Tessera/Scripts/Achievements/TreasureMission.h"

namespace GAME::Scenes {

struct ArcadeKitDef {
    int workshopPrice = 40; // gold the plot costs
    int cratePrice = 8;     // gold a pressed crate pays
    int stackSize = 6;      // crates the character carries
    // The daily treasure mission's clock; empty: the device's.
    std::function<Tessera::Achievements::TreasureMission::LocalDateTime()> clock = {};
};

void AddNews(ArcadeWorld& world);
void AddCompass(ArcadeWorld& world);
void AddWorkshop(ArcadeWorld& world, const ArcadeKitDef& def);
void AddCrates(ArcadeWorld& world, const ArcadeKitDef& def);
void AddTreasures(ArcadeWorld& world);
void AddMissions(ArcadeWorld& world, const ArcadeKitDef& def);

// The pieces above, in order, as the demo runs them.
[[nodiscard]] std::vector<std::function<void(ArcadeWorld&)>> ArcadeKitPieces(const ArcadeKitDef& def = {});

} // namespace GAME::Scenes

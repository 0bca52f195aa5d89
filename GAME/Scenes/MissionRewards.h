// The game's side of the mission list: it feeds the earn mission from the gold the wallet gains,
// shows the list's ready-to-claim marker when a mission completes in play, and pays each claimed
// mission its reward (money in gold, hard money in gems).
//
// A claim shows as a mission's level going up: the reward paid is the one of the level claimed,
// as its list entry showed it. Gains are what the gold's change event reports above the amount
// before it; spending reports a loss, which the earn mission ignores.
#pragma once

#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace GAME::Basic {
class Wallet;
}
namespace Tessera::Achievements {
class EarnMission;
class MissionBase;
class MissionManager;
} // namespace Tessera::Achievements

namespace GAME::Scenes {

class ArcadeLog;
class ArcadeWallet;

class MissionRewards : public Engine::Behaviour {
public:
    Engine::Handle<Tessera::Achievements::MissionManager> missions;
    Engine::Handle<Tessera::Achievements::EarnMission> earn;
    Engine::Handle<Basic::Wallet> gold;   // money rewards; its gains feed the earn mission
    Engine::Handle<ArcadeWallet> wallet;  // hard-money rewards, in gems
    Engine::Handle<ArcadeLog> log;

    [[nodiscard]] int claimedThisRun() const { return _claimed; }
    // "Earn 500 gold: 120 / 500 (level 0); Find a treasure: 1 / 1, ready to claim (level 0)"
    [[nodiscard]] std::string Summary() const;

protected:
    // The baselines: the levels the manager loaded and the gold the wallet loaded.
    void Start() override;
    void LateUpdate() override;
    // The manager writes changes every 2 seconds: what came since is written as the scene ends.
    void OnDestroy() override;

private:
    struct Seen {
        Engine::Handle<Tessera::Achievements::MissionBase> mission;
        int level = 0;
        std::string description; // as the entry showed it at that level
        bool completed = false;  // at the last look
    };

    std::vector<Seen> _levels;
    int _gold = 0;
    int _claimed = 0;
};

} // namespace GAME::Scenes

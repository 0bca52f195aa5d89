// The game's side of the treasure book: when to drop a treasure, and what finding one pays.
//
// While hunting, it asks the book for a treasure every `tryEvery` seconds (`firstTryEvery` until
// the run's first find) until one lies in the world; the book rolls each treasure's rarity chance,
// so most tries drop nothing. When the
// player walks into it the book claims it and shows the found pop-up; the hunt then pays the
// treasure's hard money into the wallet's gems, counts it for the daily treasure mission, and
// closes the pop-up after `popupSeconds`.
#pragma once

#include <optional>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector3.h"

namespace Tessera::Achievements {
class AchievementManager;
class TreasureMission;
} // namespace Tessera::Achievements
namespace Tessera::Indicator {
class IntIndicatorBase;
}

namespace GAME::Scenes {

class ArcadeLog;
class ArcadeTutorial;
class ArcadeWallet;
class TreasureDrop;

class TreasureHunt : public Engine::Behaviour {
public:
    Engine::Handle<Tessera::Achievements::AchievementManager> book;
    Engine::Handle<Tessera::Achievements::TreasureMission> daily;
    Engine::Handle<ArcadeWallet> wallet;       // hard money is paid in gems
    Engine::Handle<ArcadeTutorial> tutorial;   // a finished tutorial hunts from the start
    Engine::Handle<Tessera::Indicator::IntIndicatorBase> indicator; // treasures found of the book's
    Engine::Handle<ArcadeLog> log;
    float tryEvery = 1.5f;     // seconds between tries
    float firstTryEvery = 0.25f; // the same until the run's first find: a new player's first treasure is not long in coming
    float popupSeconds = 2.5f; // the found pop-up closes after it
    bool hunting = false;

    // Where the dropped treasure lies, while one does.
    [[nodiscard]] std::optional<Engine::Vector3> treasurePosition() const;
    [[nodiscard]] int foundThisRun() const { return _found; }
    // Treasures of the book claimed so far, in this run or earlier.
    [[nodiscard]] int claimedInBook() const;

    // From the treasure's landing.
    void Dropped(TreasureDrop& drop);

protected:
    void Start() override;
    void Update() override;

private:
    void Found();
    void Show() const;

    Engine::Handle<TreasureDrop> _drop;
    bool _out = false;       // the book had a treasure out at the last look
    float _t = 0.0f;
    float _closeAt = -1.0f;  // game time the found pop-up closes
    int _found = 0;
};

} // namespace GAME::Scenes

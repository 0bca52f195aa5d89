// The game's side of the treasure book.
#include "GAME/Scenes/TreasureHunt.h"

#include <cmath>
#include <string>

#include "Engine/Core/Time.h"
#include "GAME/Scenes/ArcadeLog.h"
#include "GAME/Scenes/ArcadeTutorial.h"
#include "GAME/Scenes/ArcadeWorld.h"
#include "GAME/Scenes/ArcadeWallet.h"
#include "GAME/Scenes/TreasureDrop.h"
#include "Tessera/Scripts/Achievements/AchievementManager.h"
#include "Tessera/Scripts/Achievements/TreasureMission.h"
#include "Tessera/Scripts/Achievements/TreasureObject.h"
#include "Tessera/Scripts/Indicator/IntIndicatorBase.h"

namespace GAME::Scenes {

using Tessera::Achievements::AchievementManager;

// Times the tries for a treasure, notices when one has been claimed, and then pays and reports it.
// Update() compares the book's state with the one it remembered in _out: a change from out to not
// out is a find. The drop reports itself through Dropped(), and its handle is kept until the find
// clears it.
void TreasureHunt::Start() {
    if (const ArcadeTutorial* t = tutorial.get(); t && t->finished()) hunting = true;
    Show();
}

std::optional<Engine::Vector3> TreasureHunt::treasurePosition() const {
    const TreasureDrop* drop = _drop.get();
    if (!drop) return std::nullopt;
    return drop->transform().position();
}

// Counts from the book's save records and not from _found, so finds of earlier runs are included.
// A treasure without a record counts as unclaimed.
int TreasureHunt::claimedInBook() const {
    const AchievementManager* manager = book.get();
    if (!manager) return 0;
    int claimed = 0;
    for (const auto& treasure : manager->treasures)
        if (const auto record = manager->SaveDataOf(treasure.id); record && record->claimed) ++claimed;
    return claimed;
}

// The handle is stored before the log is looked at, so treasurePosition() works without a log too.
void TreasureHunt::Dropped(TreasureDrop& drop) {
    _drop = &drop;
    const auto* object = drop.GetComponent<Tessera::Achievements::TreasureObject>();
    if (ArcadeLog* news = log.get(); news && object && object->treasure()) {
        const std::string rarity(Tessera::Achievements::TreasureRarityName(object->treasure()->rarity));
        news->Say(std::string("treasure: ") + (rarity.front() == 'E' ? "an " : "a ") + rarity + " treasure dropped");
    }
}

void TreasureHunt::Update() {
    AchievementManager* manager = book.get();
    if (!manager) return;
    // A claim is the one thing that ends a treasure's time out.
    if (_out && !manager->treasureOut()) Found();
    // Remembered only after the comparison above, which needs the value of the previous look.
    _out = manager->treasureOut();
    // A negative time means that no closing is pending. This stands before the early return below,
    // so the pop-up closes even while hunting is off.
    if (_closeAt >= 0.0f && Engine::Time::time() >= _closeAt) {
        _closeAt = -1.0f;
        if (auto* popup = manager->treasureFoundUI.get()) popup->Hide();
    }
    if (!hunting || _out) {
        // The wait starts again from zero, so the next try comes a full interval after the claim.
        _t = 0.0f;
        return;
    }
    _t += Engine::Time::deltaTime();
    if (_t < (_found == 0 ? firstTryEvery : tryEvery)) return;
    _t = 0.0f;
    manager->TryToSpawnTreasure();
    // Read again at once: a treasure claimed before the next Update() would otherwise go
    // unnoticed.
    _out = manager->treasureOut();
}

void TreasureHunt::Found() {
    ++_found;
    _drop = nullptr;
    AchievementManager* manager = book.get();
    // The pop-up still holds the treasure just claimed, so the reward and the title are read from
    // it.
    const auto* popup = manager ? manager->treasureFoundUI.get() : nullptr;
    if (!popup || !popup->treasure()) return;
    const Tessera::Achievements::Treasure& treasure = *popup->treasure();
    if (treasure.rewardHardMoney > 0)
        if (ArcadeWallet* gems = wallet.get()) gems->AddAmount<Gems>(static_cast<float>(treasure.rewardHardMoney), true);
    if (auto* mission = daily.get()) mission->Increment();
    _closeAt = Engine::Time::time() + popupSeconds;
    Show();
    if (ArcadeLog* news = log.get())
        news->Say("treasure: found " + treasure.title + " (" + std::string(Tessera::Achievements::TreasureRarityName(treasure.rarity)) +
                  ")" + (treasure.rewardHardMoney > 0 ? ", +" + Count(treasure.rewardHardMoney, "gem", "gems") : std::string()) +
                  "; " + std::to_string(claimedInBook()) + " of " + std::to_string(manager->treasures.size()) + " in the book");
}

// Called at the start and after a find, the two moments at which the count shown can differ.
void TreasureHunt::Show() const {
    if (auto* shown = indicator.get(); shown && book) shown->SetValue(claimedInBook(), static_cast<int>(book->treasures.size()));
}

} // namespace GAME::Scenes

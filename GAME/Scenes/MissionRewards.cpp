// The game's side of the mission list.
#include "GAME/Scenes/MissionRewards.h"

#include "GAME/Scenes/ArcadeLog.h"
#include "GAME/Scenes/ArcadeWallet.h"
#include "GAME/Scenes/ArcadeWorld.h"
#include "GAME/Scripts/Basic/Wallet.h"
#include "Tessera/Scripts/Achievements/EarnMission.h"
#include "Tessera/Scripts/Achievements/MissionManager.h"

namespace GAME::Scenes {

using Tessera::Achievements::MissionBase;
using Tessera::Achievements::MissionManager;

namespace {
// The description without its colour tags: "Earn <color=#FF2FAB>500</color>" reads "Earn 500".
std::string Plain(std::string text) {
    // Removes one tag per turn and searches again from the start. In the example, the first turn
    // cuts the 15 characters of the opening tag and the second cuts the closing one.
    for (std::size_t open; (open = text.find('<')) != std::string::npos;) {
        const std::size_t close = text.find('>', open);
        // An opening bracket that is never closed stays in the text; without this exit the search
        // would find it again forever.
        if (close == std::string::npos) break;
        text.erase(open, close - open + 1);
    }
    return text;
}
} // namespace

// Records where each mission stands now. LateUpdate compares against this record, so levels
// reached before the start are not paid again.
void MissionRewards::Start() {
    _levels.clear();
    if (auto* manager = missions.get())
        for (MissionBase* mission : manager->missions()) _levels.push_back(Seen{mission, mission->Level(), Plain(mission->GetDescription()), mission->completed()});
    Basic::Wallet* money = gold.get();
    if (!money) return;
    // Read before listening, so the first change is measured from the amount already owned and not
    // from zero.
    _gold = money->GetMoney();
    money->OnChangeSoftCurrency.AddListener(*this, [this](int current) {
        // The wallet reports totals, the mission needs the difference as well: from 500 to 650 is
        // 150. Spending gives a negative change, which is passed on too.
        const int change = current - _gold;
        _gold = current;
        if (auto* mission = earn.get()) mission->Increment(static_cast<float>(current), static_cast<float>(change));
    });
}

// Finds claims by comparing levels with the record instead of being told of them.
void MissionRewards::LateUpdate() {
    for (Seen& seen : _levels) {
        MissionBase* mission = seen.mission.get();
        // The list shows its marker for a mission ready at start-up; one completed in play is the
        // game's to announce.
        if (mission && mission->completed() && !seen.completed) {
            if (auto* manager = missions.get()) manager->NotifyStatus(true);
            if (ArcadeLog* news = log.get()) news->Say("missions: \"" + seen.description + "\" is ready to claim");
        }
        // Stored on every pass, so the news is given once when a mission becomes ready, and again
        // after a claim has reset it.
        seen.completed = mission && mission->completed();
        if (!mission || mission->Level() <= seen.level) continue;
        // One claim per frame at most (a button press); pay each level passed all the same.
        for (; seen.level < mission->Level(); ++seen.level) {
            const int money = mission->GetRewardMoney(seen.level);
            const int hard = mission->GetRewardHardMoney(seen.level);
            if (money > 0)
                if (Basic::Wallet* soft = gold.get()) soft->AddMoney(money);
            if (hard > 0)
                if (ArcadeWallet* gems = wallet.get()) gems->AddAmount<Gems>(static_cast<float>(hard), true);
            ++_claimed;
            if (ArcadeLog* news = log.get())
                news->Say("missions: claimed \"" + seen.description + "\" of level " + std::to_string(seen.level) + ", " +
                          (money > 0 ? "+" + std::to_string(money) + " gold" : "+" + Count(hard, "gem", "gems")));
        }
        // Refreshed after the loop, because the messages above must still name the mission that
        // was claimed.
        seen.description = Plain(mission->GetDescription());
    }
}

// Missions that are already gone are skipped, and without a manager nothing is saved.
void MissionRewards::OnDestroy() {
    MissionManager* manager = missions.get();
    if (!manager) return;
    for (const Seen& seen : _levels)
        if (MissionBase* mission = seen.mission.get()) manager->SaveMission(*mission);
}

// Reads the missions' present state, not the record, so it is right between two updates. With no
// mission left the text is empty.
std::string MissionRewards::Summary() const {
    std::string summary;
    for (const Seen& seen : _levels) {
        MissionBase* mission = seen.mission.get();
        if (!mission) continue;
        if (!summary.empty()) summary += "; ";
        summary += Plain(mission->GetDescription()) + ": " + std::to_string(mission->GetProgress()) + " / " +
                   std::to_string(mission->amountNeeded()) + (mission->completed() ? ", ready to claim" : "") + " (level " +
                   std::to_string(mission->Level()) + ")";
    }
    return summary;
}

} // namespace GAME::Scenes

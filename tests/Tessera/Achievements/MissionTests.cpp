// Missions: amounts and rewards by level (wide, stopping at the largest int), counting and
// completing, claiming, the list entries, level and progress in the store with the 2-second
// check, and the once-a-day treasure by calendar date.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Math/Color32.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "Support/TempFolder.h"
#include "Tessera/Scripts/Achievements/EarnMission.h"
#include "Tessera/Scripts/Achievements/MissionManager.h"
#include "Tessera/Scripts/Achievements/MissionUIItem.h"
#include "Tessera/Scripts/Achievements/TreasureMission.h"

namespace {

using namespace Tessera::Achievements;
using Engine::GameObject;
using Engine::PlayerPrefs;

// Runs missions in an engine runtime whose data folder is temporary. Amounts and counting are
// checked on bare mission objects, while the list, the store and claims are checked on a manager
// with two missions and a hand-built entry template. A gain enters through Increment, shows in the
// entry without a frame, and reaches the stored level and progress when stepped frames bring the
// next check. Store keys have to be set before BuildMissions, because the missions read them as
// they wake. A later run is played by replacing the runtime and building again over the same
// folder.
constexpr int kIntMax = std::numeric_limits<int>::max();
// Expected entry background while a mission is still counting; a completed one is expected in
// white.
const Engine::Color kCounting = Engine::Color32(227, 229, 245, 255).ToColor();

class MissionTest : public testing::Test {
protected:
    // Has to stay declared above runtime: members are initialized in this order, and NewRuntime
    // reads data.path(). Destruction goes in reverse, so the runtime ends before its folder object
    // does.
    TestSupport::TempFolder data;
    std::unique_ptr<Engine::Runtime> runtime = NewRuntime();
    // These four pointers own nothing and are null until BuildMissions. After runtime is replaced
    // they must not be used until BuildMissions has set them again.
    GameObject* list = nullptr;
    EarnMission* earn = nullptr;
    TreasureMission* treasure = nullptr;
    MissionManager* manager = nullptr;
    // Read through the treasure's clock at each call, so assigning a new value moves the date for
    // missions already built.
    TreasureMission::LocalDateTime today{2024, 3, 5, 10, 0, 0};

    std::unique_ptr<Engine::Runtime> NewRuntime() { return std::make_unique<Engine::Runtime>(Engine::RuntimeSettings{.dataDir = data.path()}); }

    // A mission object alone, for its amounts and counting.
    template <class Mission>
    Mission& Alone(int level) {
        // Each call adds a fresh object, so progress from one table row cannot leak into the next.
        // No manager, list entry or clock is attached; a test that asks for the date has to set
        // the clock itself.
        Mission& mission = runtime->CreateObject("mission").AddComponent<Mission>();
        mission.SetLevel(level);
        mission.Init();
        return mission;
    }

    // The manager with an earn mission (save id 1) and a treasure mission (save id 2), their
    // entries under `list` (built hidden, as a closed panel is, unless listShown), waking with the
    // store as it stands.
    void BuildMissions(bool listShown = true) {
        // Stays open to the end of the method because the ids, clock, wrappers and prefab are
        // assigned after AddComponent, and waking needs them in place.
        Engine::Runtime::BuildScope build(*runtime);
        list = &runtime->CreateObject("mission list");
        list->SetActive(listShown);
        GameObject& marker = runtime->CreateObject("ready marker");
        // Starts hidden, so a visible marker later proves that the manager found a mission ready
        // to claim.
        marker.SetActive(false);
        GameObject& host = runtime->CreateObject("missions");
        manager = &host.AddComponent<MissionManager>();
        // Earn is added before treasure, and the tests rely on that order: Entry(0) is the earn
        // mission, Entry(1) the treasure.
        earn = &host.AddComponent<EarnMission>();
        // The id becomes part of the store keys, here Mission_1_Level and Mission_1_Progress. Two
        // missions with the same id would share them.
        earn->saveId = 1;
        treasure = &host.AddComponent<TreasureMission>();
        treasure->saveId = 2;
        // Captures the fixture, not a copy of the date, so a later change of today is seen.
        treasure->clock = [this] { return today; };
        manager->notifyWrapper = &marker;
        manager->missionUIWrapper = &list->transform();
        manager->missionUIPrefab = Engine::MakeTemplate("mission entry", [](GameObject& root) {
            auto& item = root.AddComponent<MissionUIItem>();
            auto child = [&root](const char* name) -> GameObject& { return GameObject::Create(name, &root.transform()); };
            item.background = &child("background").AddComponent<Engine::Image>();
            item.icon = &child("icon").AddComponent<Engine::Image>();
            item.descriptionText = &child("description").AddComponent<Engine::Text>();
            item.valueText = &child("value").AddComponent<Engine::Text>();
            item.rewardText = &child("reward").AddComponent<Engine::Text>();
            item.hardRewardText = &child("hard reward").AddComponent<Engine::Text>();
            item.moneyIcon = &child("money icon");
            item.hardMoneyIcon = &child("hard money icon");
            item.slider = &child("slider").AddComponent<Engine::Slider>();
            item.claimButton = &child("claim").AddComponent<Engine::Button>();
            // Lets Press() in the tests go the way of a player's click, through ClaimButton() to
            // the mission. Since item is itself a reference, the capture refers to the component
            // and not to a local that ends with this callback.
            item.claimButton->onClick.AddListener(item, [&item] { item.ClaimButton(); });
        });
    }

    // Takes the child position, which must be below childCount; the result of GetComponent is
    // dereferenced unchecked.
    MissionUIItem& Entry(int index) const { return *list->transform().GetChild(index).gameObject().GetComponent<MissionUIItem>(); }

    void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) runtime->Step(dt);
    }
};

TEST_F(MissionTest, AmountsAndRewardsGrowWithTheLevelAndStopAtTheLargestInt) {
    struct Case {
        int level, earnAmount, earnMoney, earnHard, treasureMoney;
    };
    // Earn amounts double from 500, so level 22 gives 2097152000 and level 23 would pass the
    // largest int. Earn money fits 50 times 1.7^level with the power rounded: level 4 has 8.35, so
    // 8 * 50 = 400. Treasure money fits 250 times 2.5^level in the same way, the half at level 1
    // going to even: 2.5 becomes 2, giving 500. When level % 4 is 3, hard money of level / 4 + 1
    // replaces the earn money; writing it so avoids level + 1, which would overflow in the last
    // row.
    const Case cases[] = {
        {0, 500, 50, 0, 250},           {1, 1000, 100, 0, 500},          {2, 2000, 150, 0, 1500},
        {3, 4000, 0, 1, 4000},          {4, 8000, 400, 0, 9750},         {5, 16000, 700, 0, 24500},
        {6, 32000, 1200, 0, 61000},     {7, 64000, 0, 2, 152500},        {8, 128000, 3500, 0, 381500},
        {11, 1024000, 0, 3, 5960500},
        {17, 65536000, 413600, 0, 1455191500},
        {18, 131072000, 703150, 0, kIntMax},   // the treasure's money stops at the largest int
        {22, 2097152000, 5872800, 0, kIntMax},  // the last level whose earn amount fits
        {23, kIntMax, 0, 6, kIntMax},           // wrapped to a negative amount before
        {33, kIntMax, 2012726800, 0, kIntMax},
        {34, kIntMax, kIntMax, 0, kIntMax},
        {1000, kIntMax, kIntMax, 0, kIntMax},
        {kIntMax, kIntMax, 0, kIntMax / 4 + 1, kIntMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        auto& earnMission = Alone<EarnMission>(c.level);
        auto& treasureMission = Alone<TreasureMission>(c.level);
        EXPECT_EQ(earnMission.GetAmountNeeded(), c.earnAmount);
        EXPECT_EQ(earnMission.GetRewardMoney(c.level), c.earnMoney);
        EXPECT_EQ(earnMission.GetRewardHardMoney(c.level), c.earnHard);
        EXPECT_EQ(treasureMission.GetAmountNeeded(), 1);
        EXPECT_EQ(treasureMission.GetRewardMoney(c.level), c.treasureMoney);
        EXPECT_EQ(treasureMission.GetRewardHardMoney(c.level), 0);
        // Progress is 0 here, so a needed amount that wrapped to zero or below would already count
        // as reached.
        EXPECT_FALSE(earnMission.completed()) << "a high level is no mission done at once";
        EXPECT_EQ(earnMission.GetDescription().find('-'), std::string::npos) << earnMission.GetDescription();
    }
    // The description shortens 1000 to 1.0K, while the level 0 text elsewhere keeps a plain 500.
    EXPECT_EQ(Alone<EarnMission>(1).GetDescription(), "Earn <color=#FF2FAB>1.0K</color>");
}

TEST_F(MissionTest, EarningCountsGainsToTheNearestWholeNumberHalfToEven) {
    // Halves go to the even neighbour: 2.5 counts 2, 3.5 counts 4, and 499.5 counts 500, which
    // completes level 0. Losses and NaN count nothing. 3.0e9 and infinity do not fit an int, and
    // converting such a float directly is undefined in C++, so they must be limited first.
    const std::pair<float, int> changes[] = {{2.5f, 2},  {3.5f, 4}, {0.4f, 0}, {-1.0f, 0}, {-0.0f, 0},
                                             {std::nanf(""), 0}, {499.5f, 500}, {3.0e9f, 500}, {INFINITY, 500}};
    for (const auto& [change, counted] : changes) {
        SCOPED_TRACE(change);
        auto& mission = Alone<EarnMission>(0);
        // The first argument is the same in every row and the expected count ignores it; the
        // second is the gain.
        mission.Increment(1234.0f, change);
        EXPECT_EQ(mission.GetProgress(), counted);
        EXPECT_EQ(mission.completed(), counted == 500);
    }
}

TEST_F(MissionTest, ProgressStopsAtTheAmountUntilTheClaimStartsTheNextLevel) {
    auto& mission = Alone<EarnMission>(0);
    mission.Increment(0, 300.0f);
    EXPECT_FLOAT_EQ(mission.Progress(), 0.6f);
    // 300 + 300 passes the 500 needed; the surplus 100 is dropped, and the claim below starts
    // level 1 from 0, not from 100.
    mission.Increment(0, 300.0f);
    EXPECT_EQ(mission.GetProgress(), 500);
    EXPECT_TRUE(mission.completed());
    mission.Increment(0, 100.0f);
    EXPECT_EQ(mission.GetProgress(), 500) << "ignored until the claim";
    mission.Claim();
    EXPECT_EQ(mission.Level(), 1);
    EXPECT_EQ(mission.GetProgress(), 0);
    EXPECT_EQ(mission.amountNeeded(), 1000);
    EXPECT_FALSE(mission.completed());
}

TEST_F(MissionTest, ANewPlayerSeesBothMissionsAtLevelZero) {
    BuildMissions();
    // An assertion that stops the test, since Entry(1) would dereference a missing child.
    ASSERT_EQ(list->transform().childCount(), 2);
    const MissionUIItem& earnEntry = Entry(0);
    EXPECT_EQ(earnEntry.descriptionText->text, "Earn <color=#FF2FAB>500</color>");
    EXPECT_EQ(earnEntry.valueText->text, "0 / 500");
    EXPECT_EQ(earnEntry.rewardText->text, "+50");
    EXPECT_TRUE(earnEntry.moneyIcon->activeSelf());
    EXPECT_FALSE(earnEntry.hardMoneyIcon->activeSelf());
    EXPECT_FALSE(earnEntry.claimButton->interactable());
    EXPECT_EQ(earnEntry.background->color, kCounting);
    const MissionUIItem& treasureEntry = Entry(1);
    EXPECT_EQ(treasureEntry.descriptionText->text, "Find a treasure");
    EXPECT_EQ(treasureEntry.valueText->text, "0 / 1");
    EXPECT_EQ(treasureEntry.rewardText->text, "+250");
    EXPECT_TRUE(treasureEntry.gameObject().activeSelf());
    EXPECT_FALSE(manager->notifyWrapper->activeSelf());
}

TEST_F(MissionTest, AListBuiltHiddenStillFillsItsEntries) {
    // No frame is stepped, so the texts must be filled during the build itself, even under an
    // inactive parent.
    BuildMissions(false);
    ASSERT_EQ(list->transform().childCount(), 2);
    EXPECT_EQ(Entry(0).valueText->text, "0 / 500");
    EXPECT_EQ(Entry(1).descriptionText->text, "Find a treasure");
}

TEST_F(MissionTest, AnEntryShowsProgressAndTheHardMoneyOfEveryFourthLevel) {
    PlayerPrefs::SetInt("Mission_1_Level", 3);
    BuildMissions();
    MissionUIItem& entry = Entry(0);
    EXPECT_EQ(entry.hardRewardText->text, "+1");
    EXPECT_FALSE(entry.moneyIcon->activeSelf());
    EXPECT_TRUE(entry.hardMoneyIcon->activeSelf());
    // The entry has to follow at once, with no frame in between: 1000 of 4000 puts the slider at
    // 0.25. The next 5000 is cut to the 3000 still open.
    earn->Increment(0, 1000.0f);
    EXPECT_EQ(entry.valueText->text, "1000 / 4000");
    EXPECT_FLOAT_EQ(entry.slider->value(), 0.25f);
    earn->Increment(0, 5000.0f);
    EXPECT_EQ(entry.valueText->text, "4000 / 4000");
    EXPECT_TRUE(entry.claimButton->interactable());
    EXPECT_EQ(entry.background->color, Engine::Color::white());
}

TEST_F(MissionTest, StoredProgressIsReadClampedAndWrittenBackAtTheTwoSecondCheck) {
    PlayerPrefs::SetInt("Mission_1_Level", 1);
    // Level 1 needs 1000, so 5000 is more than the mission can hold and has to be cut while
    // loading.
    PlayerPrefs::SetInt("Mission_1_Progress", 5000);
    BuildMissions();
    EXPECT_EQ(earn->GetProgress(), 1000) << "clamped to the level's amount";
    EXPECT_TRUE(earn->completed());
    EXPECT_TRUE(manager->notifyWrapper->activeSelf()) << "ready to claim";
    EXPECT_TRUE(Entry(0).claimButton->interactable());

    // Writes the clamped 1000 over the stored 5000. Mission 2 still equals what was loaded, so its
    // keys stay absent.
    Frames(1, 0.25f); // the first check runs in the first frame
    EXPECT_EQ(PlayerPrefs::GetInt("Mission_1_Progress"), 1000);
    EXPECT_FALSE(PlayerPrefs::HasKey("Mission_2_Level")) << "an unchanged mission is not written";

    ASSERT_TRUE(Entry(0).claimButton->Press());
    EXPECT_EQ(earn->Level(), 2);
    EXPECT_EQ(Entry(0).valueText->text, "0 / 2000");
    // Seven frames make 1.75 s since the first check, so the claimed level is not stored yet; the
    // eighth reaches 2 s. Quarter seconds add up exactly in binary, which keeps the boundary from
    // drifting.
    Frames(7, 0.25f);
    EXPECT_EQ(PlayerPrefs::GetInt("Mission_1_Level"), 1) << "written at the next check only, 2 s later";
    Frames(1, 0.25f);
    EXPECT_EQ(PlayerPrefs::GetInt("Mission_1_Level"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Mission_1_Progress"), 0);

    manager->HidePopup();
    EXPECT_FALSE(manager->notifyWrapper->activeSelf());
    // The new runtime is created before the assignment destroys the old one. The level 2 expected
    // below can come only from the store.
    runtime = NewRuntime(); // the next run
    BuildMissions();
    EXPECT_EQ(earn->Level(), 2);
    EXPECT_EQ(earn->amountNeeded(), 2000);
}

TEST_F(MissionTest, AClaimBetweenTwoChecksIsSavedThoughTheProgressLooksUnchanged) {
    BuildMissions();
    // Uses up the check of the first frame, so that the gain and the claim both fall between two
    // checks.
    Frames(1, 0.25f);
    earn->Increment(0, 500.0f);
    earn->Claim(); // back to 0 before any check saw the 500
    // Progress is 0 at both checks; the level, 0 and then 1, is the sole difference. A check that
    // compared progress alone would lose the claim.
    Frames(8, 0.25f);
    EXPECT_EQ(PlayerPrefs::GetInt("Mission_1_Level"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Mission_1_Progress"), 0);
}

TEST_F(MissionTest, ADamagedStoreReadsAsLevelZero) {
    PlayerPrefs::SetInt("Mission_1_Level", -5);
    BuildMissions();
    EXPECT_EQ(earn->Level(), 0);
    EXPECT_EQ(earn->amountNeeded(), 500);
    EXPECT_FALSE(earn->completed());
}

TEST_F(MissionTest, OneTreasureADayCountsByCalendarDate) {
    BuildMissions();
    treasure->Increment();
    treasure->Increment();
    EXPECT_EQ(treasure->GetProgress(), 1);
    // No frame has run, so the found time is stored by Increment itself and does not wait for the
    // periodic check.
    EXPECT_EQ(PlayerPrefs::GetString("TreasureFoundTime"), "2024-03-05 10:00:00");
    ASSERT_TRUE(Entry(1).claimButton->Press());
    EXPECT_EQ(treasure->Level(), 1);
    EXPECT_FALSE(Entry(1).gameObject().activeSelf()) << "hidden for the rest of the day";
    // After the claim the mission stands at 0 of 1 and could count again; the date stored today is
    // what holds it back.
    treasure->Increment();
    EXPECT_EQ(treasure->GetProgress(), 0);

    struct Later {
        TreasureMission::LocalDateTime when;
        bool sameDay;
    };
    // Dates are compared, not elapsed hours: one second past midnight is a new day although only
    // about 14 hours have gone by. The last two rows keep the day number 5 and change month or
    // year, so comparing that number alone would fail.
    const Later laters[] = {
        {{2024, 3, 5, 23, 59, 59}, true},
        {{2024, 3, 6, 0, 0, 1}, false},
        {{2024, 4, 5, 10, 0, 0}, false}, // the same day of a later month is another day
        {{2025, 3, 5, 10, 0, 0}, false},
    };
    for (const Later& later : laters) {
        SCOPED_TRACE(later.when.ToString());
        today = later.when;
        EXPECT_EQ(treasure->DailyTreasureFound(), later.sameDay);
    }
    // The loop leaves today at its last row, so the treasure wakes on a date later than the stored
    // one and its entry is shown again.
    runtime = NewRuntime(); // the next run, on 5 April
    BuildMissions();
    EXPECT_TRUE(Entry(1).gameObject().activeSelf());
    treasure->Increment();
    EXPECT_EQ(treasure->GetProgress(), 1);
}

TEST_F(MissionTest, AStoredFoundTimeThatDoesNotReadAsADateCountsAsNoTreasureFound) {
    // Two of these would name today if read loosely: the one in day.month.year order and the one
    // with a letter in its seconds. Accepting either would report a treasure as found and block
    // the day.
    for (const char* text : {"garbage", "2024-13-05 10:00:00", "05.03.2024 10:00", "2024-03-05 10:00:0x", ""}) {
        SCOPED_TRACE(text);
        PlayerPrefs::SetString("TreasureFoundTime", text);
        auto& mission = Alone<TreasureMission>(0);
        // Set before DailyTreasureFound is called, as a bare mission does not get the test's clock
        // from Alone.
        mission.clock = [this] { return today; };
        EXPECT_FALSE(mission.DailyTreasureFound());
    }
    // Guards against a parser that rejects everything, which would pass the loop above: a written
    // time has to read back unchanged.
    EXPECT_EQ(TreasureMission::LocalDateTime::Parse(today.ToString())->ToString(), "2024-03-05 10:00:00");
}

} // namespace

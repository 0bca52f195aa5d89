// Balance formulas, upgrade prices and the stored unit progress.
#include <gtest/gtest.h>

#include <limits>

#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Storage/KeyValueStore.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "GAME/Scripts/Basic/GameBalance.h"
#include "GAME/Scripts/Units/UnitProgressManager.h"
#include "GAME/Scripts/Units/UnitsData/UnitDefinition.h"
#include "Support/TempDir.h"

using namespace GAME::Units;

namespace {

// Pins the numbers of the upgrade economy and the way unit progress is stored. The formula tests
// call the balance functions directly, without a runtime. The progress tests create the manager on
// a runtime and look at its list, the preference text and the file on disk, since a record is
// created on first request but reaches storage only through a save.
TEST(GameBalance, LevelsAndBattleValuesFromUpgradeCounts) {
    // A level spans 5 xp: 4 is still level 1, and 5 starts level 2. At 7 xp the level holds 2 of
    // its 5, a progress of 0.4, and at 10 progress is back to 0 because a new level begins.
    EXPECT_EQ(GameBalance::GetLevelFromXP(0), 1);
    EXPECT_EQ(GameBalance::GetLevelFromXP(4), 1);
    EXPECT_EQ(GameBalance::GetLevelFromXP(5), 2);
    EXPECT_EQ(GameBalance::GetXPForLevel(3), 15);
    EXPECT_EQ(GameBalance::GetExpInCurrentLevel(7), 2);
    EXPECT_FLOAT_EQ(GameBalance::GetExpProgress01(7), 0.4f);
    EXPECT_FLOAT_EQ(GameBalance::GetExpProgress01(10), 0.0f);
    EXPECT_EQ(GameBalance::GetUnitHp(100, 3), 106);
    EXPECT_EQ(GameBalance::GetUnitDamage(10, 3), 13);
    EXPECT_EQ(GameBalance::InitialMoney, 0);
    EXPECT_EQ(GameBalance::UpgradeHero.BasePrice, 7);
}

TEST(GameBalance, UpgradePricesTruncateAndSaturate) {
    // Each price is 5 times 1.6 to the power of xp, cut to a whole number only at the end: xp 2
    // gives 12.8, so 12, and xp 3 gives 20.48, so 20. Multiplying the already cut 12 would give
    // 19.
    const int expected[] = {5, 8, 12, 20, 32, 52, 83, 134, 214, 343, 549};
    for (int xp = 0; xp <= 10; ++xp) EXPECT_EQ(GameBalance::UpgradeWarriors.PriceFor(xp), expected[xp]) << "xp " << xp;
    // At xp 42 the price is about 1.87 billion and still fits an int; at 43 it would be about 2.99
    // billion, so it stays at the largest int.
    EXPECT_LT(GameBalance::UpgradeWarriors.PriceFor(42), std::numeric_limits<int>::max());
    EXPECT_EQ(GameBalance::UpgradeWarriors.PriceFor(43), std::numeric_limits<int>::max());
    EXPECT_EQ(GameBalance::UpgradeWarriors.PriceFor(400), std::numeric_limits<int>::max());
}

UnitsData::UnitDefinition Kind(UnitType type) {
    UnitsData::UnitDefinition d;
    d.unitType = type;
    return d;
}

TEST(UnitProgress, MissingRecordIsMadeInMemoryAndStoredOnSave) {
    TestSupport::TempDir dir;
    {
        Engine::Runtime runtime(Engine::RuntimeSettings{.dataDir = dir.path()});
        auto& progress = runtime.CreateObject("progress").AddComponent<UnitProgressManager>();
        EXPECT_TRUE(progress.unitProgressList.empty()) << "no stored progress: every kind at xp 0";
        UnitProgressData& hero = progress.GetProgressFor(Kind(UnitType::Hero));
        EXPECT_EQ(hero.unitId, 5);
        EXPECT_EQ(hero.level, 1);
        EXPECT_EQ(hero.experienceTotal, 0);
        EXPECT_FALSE(Engine::PlayerPrefs::HasKey("UnitsProgress")) << "stored only with the next save";
        // Written through the returned reference. The next lookup must give the same address, and
        // the save must contain this 2, so callers edit the stored record and not a copy.
        hero.experienceTotal = 2;
        EXPECT_EQ(&progress.GetProgressFor(Kind(UnitType::Hero)), &hero);
        progress.SaveProgress();
        EXPECT_EQ(Engine::PlayerPrefs::GetString("UnitsProgress"),
                  R"({"unitProgressList":[{"unitId":5,"level":1,"experienceTotal":2,"talentScoreUsed":0}]})");
        // A second store opened on the same file while the runtime still lives, so the key is
        // found only if the save has already written it out.
        Engine::KeyValueStore onDisk(dir / "prefs.sqlite3");
        EXPECT_TRUE(onDisk.HasKey("UnitsProgress")) << "flushed at once";
    }
    // The first runtime ended with the block above, so this one on the same directory can know the
    // 2 xp only from disk.
    Engine::Runtime runtime(Engine::RuntimeSettings{.dataDir = dir.path()});
    auto& progress = runtime.CreateObject("progress").AddComponent<UnitProgressManager>();
    ASSERT_EQ(progress.unitProgressList.size(), 1u);
    EXPECT_EQ(progress.GetProgressFor(Kind(UnitType::Hero)).experienceTotal, 2);
}

TEST(UnitProgress, StoredTextThatIsNotAListIsIgnoredWithOneLine) {
    Engine::LogCapture log;
    Engine::Runtime runtime;
    // Set before the manager is added, because the list is checked straight after that. The text
    // is broken twice over: a number stands where the list belongs, and the closing brace is
    // absent.
    Engine::PlayerPrefs::SetString("UnitsProgress", "{\"unitProgressList\": 7");
    auto& progress = runtime.CreateObject("progress").AddComponent<UnitProgressManager>();
    EXPECT_TRUE(progress.unitProgressList.empty());
    EXPECT_EQ(log.lines().size(), 1u);
}

} // namespace

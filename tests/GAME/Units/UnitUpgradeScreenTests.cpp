// The upgrade screen of the real menu scene, driven through its buttons: prices, texts, the gold
// taken and the stored upgrade counts, the lock of the warriors list, and the screen's record
// when the progress list grows.
#include <gtest/gtest.h>

#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "GAME/Scripts/Units/UI/UnitItemUI.h"
#include "GAME/Scripts/Units/UnitData.h"
#include "GAME/Support/MenuSceneFixture.h"

using namespace GAME;
using Units::UnitType;

namespace {

// Drives the menu's upgrade screen by pressing its buttons and compares its texts, the wallet and
// the stored record. A test boots the runtime, writes gold or upgrade counts into the store, and
// only then loads the menu, so that the scene starts from those values. The helpers read the store
// through a manager of their own, which keeps what was saved apart from what the live manager
// holds in memory. Level, bar, values and price all follow from the number of upgrades of a kind.
class UpgradeScreen : public TestSupport::MenuSceneFixture {
protected:
    // The upgrade count of a kind as the store holds it (-1: no record).
    int StoredUpgrades(UnitType type) {
        // Without this check a store never written to could not be told from one holding 0
        // upgrades.
        if (!prefs().HasKey(Units::UnitProgressManager::kStoreKey)) return -1;
        // A fresh manager is filled from the stored text, so an upgrade that was made in memory
        // but not saved is noticed.
        Units::UnitProgressManager stored;
        Engine::JsonUtility::FromJsonOverwrite(prefs().GetString(Units::UnitProgressManager::kStoreKey), stored);
        for (const UnitProgressData& record : stored.unitProgressList)
            if (record.unitId == static_cast<int>(type)) return record.experienceTotal;
        return -1;
    }
    void StoreUpgrades(UnitType type, int upgrades) {
        // Replaces the whole list with a single record, so records of other kinds are lost. The
        // level is written as 1 whatever the count; an archer stored with 12 upgrades is still
        // expected to show level 3, so the count decides.
        prefs().SetString(Units::UnitProgressManager::kStoreKey, R"({"unitProgressList":[{"unitId":)" +
                                                                     std::to_string(static_cast<int>(type)) +
                                                                     R"(,"level":1,"experienceTotal":)" + std::to_string(upgrades) +
                                                                     R"(,"talentScoreUsed":0}]})");
    }
    // An unset text gives a marker that matches no expected value, so the check fails with a
    // readable message instead of ending the run.
    std::string Shows(const Engine::Handle<Engine::Text>& text) { return text ? text->text : "<none>"; }
    float Bar() { return upgrades().expSlider->value(); }
    const Units::UnitsData::UnitDefinition& Definition(UnitType type) {
        // The result of the lookup is dereferenced unchecked, so the kind must have a definition.
        return *Service<Scripts::Units::PlayerUnitData>().GetUnitDefinition(type);
    }
    Engine::GameObject* Lock(UnitType type) {
        for (auto* card : runtime->FindObjectsOfType<Units::UI::UnitItemUI>(true))
            if (card->unitType == type) return card->blockOverlay.get();
        // No card of this kind. Callers dereference the result, so the test of the locks asserts
        // it for the knight before using it.
        return nullptr;
    }
    void OpenCard(const std::string& kind) {
        Press("WarriorsTab");
        Press("Card " + kind);
        // A failed assertion leaves only this helper, not the test that called it, so the checks
        // after the call still run.
        ASSERT_TRUE(Shown(screens().warriorScreenPopup));
    }
};

// Gold goes 25, 20, 12, 0 over the three prices. The fourth upgrade costs 20 and must leave gold,
// record and level as they were.
TEST_F(UpgradeScreen, EachUpgradeTakesItsPriceInGoldAndIsStoredUntilTheGoldFallsShort) {
    Boot();
    prefs().SetInt(Keys::PLAYER_MONEY, 25); // 5 + 8 + 12: three upgrades to the coin
    LoadMenu();
    OpenCard("WarriorLight");
    EXPECT_FALSE(Shown(screens().warriorsListScreenPopup));
    EXPECT_EQ(Shows(upgrades().nameText), "Swordsman");
    EXPECT_EQ(Shows(upgrades().levelText), "1");
    EXPECT_EQ(Shows(upgrades().healthText), "100");
    EXPECT_EQ(Shows(upgrades().damageText), "12");
    EXPECT_EQ(Shows(upgrades().upgradePriceText), "5");
    EXPECT_EQ(StoredUpgrades(UnitType::WarriorLight), -1) << "opening the screen stores nothing";

    Press("UpgradeButton");
    EXPECT_EQ(wallet().GetMoney(), 20);
    // The wallet and the stored amount are checked separately, as a payment that lived only in
    // memory would come back at the next start.
    EXPECT_EQ(prefs().GetInt(Keys::PLAYER_MONEY, -1), 20);
    EXPECT_EQ(StoredUpgrades(UnitType::WarriorLight), 1);
    EXPECT_TRUE(Playing(Audio::SoundClip::Upgrade));
    EXPECT_EQ(Shows(upgrades().upgradePriceText), "8");
    // An upgrade adds 2 health and 1 damage, so 100 and 12 become 102 and 13.
    EXPECT_EQ(Shows(upgrades().healthText), "102");
    EXPECT_EQ(Shows(upgrades().damageText), "13");
    // Five upgrades make a level, so one of them fills a fifth of the bar.
    EXPECT_FLOAT_EQ(Bar(), 0.2f);

    Press("UpgradeButton");
    Press("UpgradeButton");
    EXPECT_EQ(wallet().GetMoney(), 0) << "the exact price is enough";
    EXPECT_EQ(StoredUpgrades(UnitType::WarriorLight), 3);
    EXPECT_EQ(Shows(upgrades().upgradePriceText), "20");

    Press("UpgradeButton"); // 20 asked, none left
    EXPECT_EQ(wallet().GetMoney(), 0);
    EXPECT_EQ(prefs().GetInt(Keys::PLAYER_MONEY, -1), 0);
    EXPECT_EQ(StoredUpgrades(UnitType::WarriorLight), 3);
    EXPECT_EQ(Shows(upgrades().levelText), "1");
}

// The prices seen in these tests fit 5 times 1.6 to the power of the upgrades made, truncated: 5,
// 8, 12, 20, 32, 52. With 4 upgrades stored the next one costs 32, exactly the gold given here.
TEST_F(UpgradeScreen, TheFifthUpgradeRaisesTheLevelAndEmptiesTheBar) {
    Boot();
    prefs().SetInt(Keys::PLAYER_MONEY, 32);
    StoreUpgrades(UnitType::WarriorLight, 4);
    LoadMenu();
    OpenCard("WarriorLight");
    EXPECT_EQ(Shows(upgrades().levelText), "1");
    EXPECT_FLOAT_EQ(Bar(), 0.8f);
    Press("UpgradeButton");
    EXPECT_EQ(Shows(upgrades().levelText), "2");
    // Five upgrades are one whole level with none left over, so the bar starts again at 0 instead
    // of standing at 1.
    EXPECT_FLOAT_EQ(Bar(), 0.0f);
    EXPECT_EQ(Shows(upgrades().upgradePriceText), "52");
    EXPECT_EQ(wallet().GetMoney(), 0);
    EXPECT_EQ(progress().GetProgressFor(Definition(UnitType::WarriorLight)).level, 2) << "the record keeps the level shown";
}

TEST_F(UpgradeScreen, TheScreenShowsAKindsValuesFromItsStoredUpgrades) {
    struct Case {
        const char* kind; // the card, or the hero's tab for the hero
        UnitType type;
        int stored;
        const char *name, *level, *health, *damage, *price;
        float bar;
    };
    // Twelve archer upgrades are two full levels and two more, which gives level 3 and a bar of
    // 2/5. Its health of 94 contains 24 from upgrades and its damage of 22 contains 12.
    const Case cases[] = {
        {"WarriorLight", UnitType::WarriorLight, 4, "Swordsman", "1", "108", "16", "32", 0.8f},
        {"Archer", UnitType::Archer, 12, "Archer", "3", "94", "22", "1.4K", 0.4f}, // 1407 gold
        {nullptr, UnitType::Hero, 2, "Hero", "1", "404", "32", "12", 0.4f},       // priced as every kind
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the menu is loaded, and overwrites the record of the case before, so
        // each case starts with one kind stored.
        StoreUpgrades(c.type, c.stored);
        LoadMenu();
        if (c.kind) OpenCard(c.kind);
        else Press("HeroTab");
        EXPECT_TRUE(Shown(screens().warriorScreenPopup));
        EXPECT_EQ(Shows(upgrades().nameText), c.name);
        EXPECT_EQ(Shows(upgrades().levelText), c.level);
        EXPECT_EQ(Shows(upgrades().healthText), c.health);
        EXPECT_EQ(Shows(upgrades().damageText), c.damage);
        EXPECT_EQ(Shows(upgrades().upgradePriceText), c.price);
        EXPECT_FLOAT_EQ(Bar(), c.bar);
        // Checks all the models, not only the wanted one, so a model left on from another kind is
        // noticed.
        for (const auto& model : upgrades().unitObjectTypes)
            EXPECT_EQ(model.unitObject->activeSelf(), model.unitType == c.type) << Units::UnitTypeName(model.unitType);
    }
}

TEST_F(UpgradeScreen, TheShownRecordStaysTheKindsWhenTheProgressListGrows) {
    Boot();
    prefs().SetInt(Keys::PLAYER_MONEY, 100);
    LoadMenu();
    OpenCard("WarriorLight");
    // Others read the progress of the kinds without records, which appends them.
    for (UnitType type : {UnitType::Archer, UnitType::WarriorHeavy, UnitType::Mage, UnitType::Worker})
        (void)progress().GetProgressFor(Definition(type));
    // Two records were there before the loop and the four reads added one each. The assertion
    // makes sure the list really grew while the screen was open.
    ASSERT_EQ(progress().unitProgressList.size(), 6u);
    // Pressed only after the list has grown. A screen still writing to the place its record had
    // before would leave the list's count at 0.
    Press("UpgradeButton");
    EXPECT_EQ(progress().GetProgressFor(Definition(UnitType::WarriorLight)).experienceTotal, 1);
    EXPECT_EQ(StoredUpgrades(UnitType::WarriorLight), 1);
    // Saving writes the whole list, so the archer now has a record with 0 upgrades where the
    // helper would otherwise return -1.
    EXPECT_EQ(StoredUpgrades(UnitType::Archer), 0);
    EXPECT_EQ(Shows(upgrades().upgradePriceText), "8");
}

// Hero levels come at 5 and 10 upgrades, so the steps of 5, 4 and 1 stop at a level, just short of
// the next, and on it. They cost 77, 483 and 343 gold, 903 together.
TEST_F(UpgradeScreen, ALockedCardTakesNoTapAndOpensOnceTheHeroIsStrongEnough) {
    Boot();
    prefs().SetInt(Keys::PLAYER_MONEY, 1000); // the first ten hero upgrades cost 903
    LoadMenu();
    Press("WarriorsTab");
    ASSERT_NE(Lock(UnitType::WarriorHeavy), nullptr);
    EXPECT_TRUE(Lock(UnitType::WarriorHeavy)->activeSelf()) << "the knight needs hero level 2";
    EXPECT_TRUE(Lock(UnitType::Mage)->activeSelf()) << "the mage needs hero level 3";
    EXPECT_FALSE(Lock(UnitType::WarriorLight)->activeSelf());
    // Tap is used here because its result can be checked: the tap is expected to fail and the list
    // to stay open.
    EXPECT_FALSE(Tap("Card WarriorHeavy")) << "the lock takes the tap";
    EXPECT_TRUE(Shown(screens().warriorsListScreenPopup));

    auto heroUpgrades = [&](int count) {
        Press("HeroTab");
        for (int i = 0; i < count; ++i) Press("UpgradeButton");
        Press("WarriorsTab"); // the cards check their locks again
    };
    heroUpgrades(5);
    EXPECT_FALSE(Lock(UnitType::WarriorHeavy)->activeSelf());
    EXPECT_TRUE(Lock(UnitType::Mage)->activeSelf());
    heroUpgrades(4);
    EXPECT_TRUE(Lock(UnitType::Mage)->activeSelf()) << "nine hero upgrades are still level 2";
    heroUpgrades(1);
    EXPECT_FALSE(Lock(UnitType::Mage)->activeSelf());
    EXPECT_EQ(wallet().GetMoney(), 1000 - 903);
    // The same card that refused the tap now opens, which shows that the lock is gone for input as
    // well as in the picture.
    Press("Card WarriorHeavy");
    EXPECT_EQ(Shows(upgrades().nameText), "Knight");
}

} // namespace

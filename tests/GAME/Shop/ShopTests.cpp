// The unit shop of the real battle scene, through its buttons: prices and overlays, buying,
// taking back, and the limit that the battle positions set.
#include <gtest/gtest.h>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Debug/Log.h"
#include "Engine/UI/Text.h"
#include "GAME/Scenes/BattleScene.h"
#include "GAME/Scripts/Audio/AudioManager.h"
#include "GAME/Scripts/Shop/ShopItem.h"
#include "GAME/Scripts/Shop/ShopManager.h"
#include "GAME/Scripts/Units/UnitData.h"
#include "GAME/Support/BattleSceneFixture.h"

using namespace GAME;
using Units::UnitType;

namespace {

class ShopTest : public TestSupport::BattleSceneFixture {
protected:
    // Finds the shop's offer by unit kind. A missing offer throws, which fails the test at once
    // instead of handing back something unusable.
    Shop::ShopItem& Offer(UnitType type) {
        for (const auto& item : Service<Shop::ShopManager>().shopItems)
            if (item->unitType == type) return *item;
        throw std::logic_error("no such offer");
    }
    // The object name by which Press finds an offer's button, such as "Offer Worker".
    static std::string Name(UnitType type) { return "Offer " + std::string(Units::UnitTypeName(type)); }
    int Price(UnitType type) { return Service<Scripts::Units::PlayerUnitData>().GetUnitDefinition(type)->price; }
    bool Blocked(UnitType type) { return Offer(type).blockWrapper->activeSelf(); }
    // Sources now playing the AddUnit sound.
    int AddUnitSounds() {
        // Counts sources still sounding at this moment, so a test has to let earlier sounds run
        // out before it presses a button. The clip is recognised by the start of its name.
        int playing = 0;
        for (const auto& source : Service<Audio::AudioManager>().generalSources)
            if (source->isPlaying() && source->clip() && source->clip()->name().rfind("sound-8-", 0) == 0) ++playing;
        return playing;
    }
    // Sets the battle coins (the developer key adds 1000 at a time; this sets any amount).
    void SetCoins(int coins) { wallet().AddLightCurrency(coins - wallet().GetLightCurrency()); }
};

TEST_F(ShopTest, OffersShowTheirKindsPriceAndBlockWhatTheCoinsCannotPay) {
    LoadBattle();
    OpenShop();
    for (UnitType type : {UnitType::Worker, UnitType::WarriorLight, UnitType::Archer, UnitType::WarriorHeavy, UnitType::Mage}) {
        SCOPED_TRACE(Name(type));
        EXPECT_EQ(Offer(type).price(), Price(type)) << "the price is the kind's, from the catalogue";
        EXPECT_EQ(Offer(type).priceText->text, std::to_string(Price(type)));
    }
    const int knight = Price(UnitType::WarriorHeavy);
    struct Case {
        int coins;
        bool knightBlocked;
    };
    // The price itself, one coin less and nothing at all: the first pair pins down the exact
    // border between payable and blocked.
    for (const Case c : {Case{knight, false}, Case{knight - 1, true}, Case{0, true}}) {
        SCOPED_TRACE(c.coins);
        // Adds the difference to the present balance, which is negative when the wallet holds more
        // than wanted.
        SetCoins(c.coins);
        popups().ShowPopup(UI::Popups::PopupType::WarriorShopPopup); // opening refreshes the overlays
        EXPECT_EQ(Blocked(UnitType::WarriorHeavy), c.knightBlocked) << "a price equal to the coins can be paid";
    }
}

TEST_F(ShopTest, ABuyPlacesTheUnitAtOnceAndAnExactPriceLeavesNothingAndBlocksEveryOffer) {
    LoadBattle();
    OpenShop();
    // Exactly one archer's price, so the purchase must bring the balance to 0.
    SetCoins(Price(UnitType::Archer));
    Step(60); // earlier sounds end
    // Capturing starts right before the press, so the refresh lines written when the shop opened
    // are not counted.
    Engine::LogCapture log;
    Press(Name(UnitType::Archer));
    ASSERT_EQ(army().spawnedUnits().size(), 1u);
    EXPECT_EQ(army().spawnedUnits()[0]->unitType, UnitType::Archer);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs().GetInt(Keys::PLAYER_LIGHT_CURRENCY, -1), 0) << "paid and stored at once";
    EXPECT_EQ(AddUnitSounds(), 2) << "once from the offer, once from the purchase";
    for (UnitType type : {UnitType::Worker, UnitType::WarriorLight, UnitType::Archer, UnitType::WarriorHeavy, UnitType::Mage})
        EXPECT_TRUE(Blocked(type)) << Name(type);
    EXPECT_EQ(log.Count("PRICE -0|||15"), 1) << "a line per offer per refresh";
    EXPECT_EQ(log.Count("PRICE -0|||5"), 1);

    Step(60);
    // With 0 coins the press still reaches the offer and plays its sound, but the purchase and its
    // second sound do not follow.
    Press(Name(UnitType::Worker));
    EXPECT_EQ(army().spawnedUnits().size(), 1u) << "refused: nothing placed";
    EXPECT_EQ(wallet().GetLightCurrency(), 0);
    EXPECT_EQ(AddUnitSounds(), 1) << "only the offer's own sound";
}

TEST_F(ShopTest, UndoTakesBackTheBoughtUnitsLastFirstWithFullRefundsAndNeverTheSavedOnes) {
    // The saved army has to be written after the boot and before the battle loads, so that loading
    // finds it.
    Boot();
    WriteArmy(R"({"units":[{"Type":0}]})");
    LoadBattle(1, 2);
    OpenShop();
    const int coins = wallet().GetLightCurrency();
    // All three purchases must be affordable, or a refused one would leave too few units to undo.
    ASSERT_GE(coins, Price(UnitType::Worker) + Price(UnitType::WarriorLight) + Price(UnitType::Archer));
    for (UnitType type : {UnitType::Worker, UnitType::WarriorLight, UnitType::Archer}) Press(Name(type));
    ASSERT_EQ(army().spawnedUnits().size(), 3u);
    // A copy, because the army's own list shrinks with each undo. The handles in the copy turn
    // false once their unit is gone.
    std::vector<Engine::Handle<Units::UnitBase>> bought = army().spawnedUnits();

    // Runs from the last bought to the first. The first unit must survive until the final round,
    // which shows that units are not taken back in buying order.
    for (int undo = 2; undo >= 0; --undo) {
        Press("UndoButton");
        EXPECT_FALSE(bought[static_cast<std::size_t>(undo)]) << "undo " << undo << " takes the last bought";
        EXPECT_TRUE(bought[0] || undo == 0);
    }
    EXPECT_EQ(wallet().GetLightCurrency(), coins);
    // One undo more than there were purchases: it must neither refund anything nor touch the saved
    // unit.
    Press("UndoButton");
    EXPECT_EQ(wallet().GetLightCurrency(), coins) << "nothing left to take back";
    ASSERT_EQ(army().playerArmies().size(), 1u);
    EXPECT_TRUE(army().playerArmies()[0]) << "the saved swordsman stays";
}

TEST_F(ShopTest, WhenEveryBattlePositionIsTakenAPurchaseTakesNoMoney) {
    Boot();
    // Ten saved units leave two of the twelve positions free.
    WriteArmy(R"({"units":[{"Type":4},{"Type":4},{"Type":4},{"Type":4},{"Type":4},{"Type":4},{"Type":4},{"Type":4},{"Type":4},{"Type":4}]})");
    LoadBattle(1, 2);
    OpenShop();
    // The extra coins rule out a lack of money as the reason for the refusal below. The key press
    // is only queued, so the steps are needed before the wallet is read.
    runtime->input().QueueKeyPress(Engine::KeyCode::L); // the developer key: 1000 battle coins more
    Step(2);
    const int coins = wallet().GetLightCurrency();
    ASSERT_GE(coins, 1000);
    Press(Name(UnitType::Worker));
    Press(Name(UnitType::Worker));
    // Saved and bought units share the same positions, so it is their sum that fills the field.
    ASSERT_EQ(army().playerArmies().size() + army().spawnedUnits().size(), static_cast<std::size_t>(Scenes::kPlayerPositions));
    const int full = wallet().GetLightCurrency();
    EXPECT_EQ(full, coins - 2 * Price(UnitType::Worker));
    Press(Name(UnitType::Mage));
    EXPECT_EQ(wallet().GetLightCurrency(), full) << "no position, no unit, no charge";
    EXPECT_EQ(army().spawnedUnits().size(), 2u);
    Press("UndoButton");
    Press(Name(UnitType::Mage));
    // The undo returns the worker's price and the mage is then paid from that balance. The changed
    // amount shows that this time the purchase went through.
    EXPECT_EQ(wallet().GetLightCurrency(), full + Price(UnitType::Worker) - Price(UnitType::Mage)) << "a freed position can be bought";
}

// Buys one unit, confirms and looks at the army that goes into the fight: the bought unit is
// expected among playerArmies from then on.
TEST_F(ShopTest, ConfirmClosesTheShopIntoTheFightButtonAndReadiesEveryUnitWithItsBattleValues) {
    LoadBattle();
    OpenShop();
    Press(Name(UnitType::WarriorLight));
    Press("ConfirmButton");
    EXPECT_FALSE(Shown(popups().warriorShopPopup));
    EXPECT_TRUE(Shown(popups().startBattlePopup));
    // A fixed count, since the loop below would pass on an empty army without checking anything.
    ASSERT_EQ(army().playerArmies().size(), 2u);
    for (const auto& unit : army().playerArmies()) {
        // Looked up for each unit by its own kind, as the base hit points belong to the kind.
        const auto* definition = Service<Scripts::Units::PlayerUnitData>().GetUnitDefinition(unit->unitType);
        EXPECT_EQ(unit->currentHP(), definition->baseHP) << "no upgrades yet";
    }
}

} // namespace

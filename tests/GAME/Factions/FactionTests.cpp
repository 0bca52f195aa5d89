// Factions and buildings: mines paying their owner on the timer, the player's faction mirrored
// into the wallet's soft currency, spending, and ownership when factions are set up.
#include <gtest/gtest.h>

#include "Engine/Core/Runtime.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "GAME/Scripts/Basic/SaveKeyStrings.h"
#include "GAME/Scripts/Basic/Wallet.h"
#include "GAME/Scripts/Buildings/MineBuilding.h"
#include "GAME/Scripts/Buildings/WarriorBuilding.h"
#include "GAME/Scripts/Factions/FactionController.h"
#include "GAME/Scripts/Factions/FactionManager.h"
#include "Tessera/Scripts/ComponentInjection/SceneComponentContainer.h"

using namespace Engine;
using namespace GAME::Scripts::Buildings;
using namespace GAME::Scripts::Factions;

namespace {

// A player faction and a computer faction with a mine each; the wallet a service of the scene.
// `shared` is listed by both factions.
struct Factions {
    Runtime runtime;
    // This pointer and those below are filled by the scene builder, so they are null until
    // LoadScene has run it.
    GAME::Basic::Wallet* wallet = nullptr;
    FactionController *player = nullptr, *ai = nullptr;
    MineBuilding *playerMine = nullptr, *aiMine = nullptr, *orphan = nullptr;
    WarriorBuilding* shared = nullptr;

    Factions() {
        // The builder captures this and writes to the members, so the fixture must stay at the
        // same address for as long as the runtime may load the scene.
        runtime.RegisterScene(0, "Factions", [this](Scene& scene) {
            GameObject& services = scene.CreateObject("Services");
            services.AddComponent<Tessera::ComponentInjection::SceneComponentContainer>();
            wallet = &GameObject::Create("Wallet", &services.transform()).AddComponent<GAME::Basic::Wallet>();
            // Start money is set while the scene is being built, before any frame has run.
            auto faction = [&](const char* name, ControlType control, int money) {
                auto& f = scene.CreateObject(name).AddComponent<FactionController>();
                f.controlType = control;
                f.SetStartMoney(money);
                return &f;
            };
            player = faction("Player", ControlType::Player, 0);
            // The computer starts with 7, so its total can't be mistaken for the player's: after
            // three payments it has 22 against 15.
            ai = faction("AI", ControlType::AI, 7);
            playerMine = &scene.CreateObject("Player mine").AddComponent<MineBuilding>();
            aiMine = &scene.CreateObject("AI mine").AddComponent<MineBuilding>();
            // Put in neither faction's list below, which leaves it without an owner.
            orphan = &scene.CreateObject("Nobody's mine").AddComponent<MineBuilding>();
            shared = &scene.CreateObject("Barracks").AddComponent<WarriorBuilding>();
            // Ownership follows from these lists, so both are filled before the manager that
            // receives the factions is created.
            player->buildings = {playerMine, shared};
            ai->buildings = {shared, aiMine};
            auto& manager = scene.CreateObject("Factions").AddComponent<FactionManager>();
            manager.playerFactionController = player;
            manager.aiFactions = {ai};
        });
        // Loads the scene but steps no frame, which lets a test look at the owners before the
        // first one.
        runtime.LoadScene(0);
    }
    // Frames of 1/60 s until `seconds` of game time have passed.
    void RunTo(double seconds) {
        while (runtime.time().time < seconds - 1e-6) runtime.Step(1.0f / 60.0f);
    }
};

TEST(Factions, MinesPayTheirOwnerFivePerWorkerEveryTwoSecondsAndOnlyThePlayersReachTheWallet) {
    Factions f;
    // One worker at 5 coins makes each payment 5, the unit behind the sums below.
    EXPECT_EQ(f.playerMine->workers(), 1);
    // Stops just short of the first payment at 2 s. The run to 2.05 then crosses it, so the pair
    // pins down the interval and not only the amount.
    f.RunTo(1.95);
    EXPECT_EQ(f.wallet->GetMoney(), 0);
    f.RunTo(2.05);
    EXPECT_EQ(f.wallet->GetMoney(), 5) << "2 s after the first frame";
    EXPECT_EQ(PlayerPrefs::GetInt(GAME::Basic::SaveKeyStrings::PLAYER_MONEY, -1), 5) << "stored at once";
    // Payments at 2, 4 and 6 s make 3 * 5 = 15.
    f.RunTo(6.05);
    EXPECT_EQ(f.wallet->GetMoney(), 15);
    EXPECT_EQ(f.player->GetMoney(), 15);
    EXPECT_EQ(f.ai->GetMoney(), 7 + 15) << "the computer's mine pays its own faction";
    EXPECT_EQ(f.orphan->Owner(), nullptr) << "a mine without an owner earns for nobody";
}

TEST(Factions, SpendingNeedsTheBalanceAndThePlayersSpendingLowersTheWallet) {
    Factions f;
    // Enough for the first frames, but well short of the first payment at 2 s, so no mine income
    // disturbs the exact balances that follow.
    f.RunTo(0.1);
    f.player->AddMoney(20);
    ASSERT_EQ(f.wallet->GetMoney(), 20);
    // One coin more than the balance is refused, while the call with exactly 20 succeeds and
    // leaves 0. The limit itself may be spent.
    EXPECT_FALSE(f.player->SpendMoney(21));
    EXPECT_EQ(f.player->GetMoney(), 20);
    EXPECT_EQ(f.wallet->GetMoney(), 20) << "a refused spending changes nothing";
    EXPECT_TRUE(f.player->SpendMoney(20));
    EXPECT_EQ(f.player->GetMoney(), 0);
    EXPECT_EQ(f.wallet->GetMoney(), 0);
    // Spends the computer's whole start money while the wallet is already at 0, where a wrongly
    // mirrored change would show.
    EXPECT_TRUE(f.ai->SpendMoney(7));
    EXPECT_EQ(f.ai->GetMoney(), 0);
    EXPECT_EQ(f.wallet->GetMoney(), 0) << "the computer's spending stays its own";
}

// No frame is stepped in this test, so the owners it finds were set while the scene loaded.
TEST(Factions, OwnersAreSetBeforeTheFirstFrameAndTheLastFactionSetUpKeepsASharedBuilding) {
    Factions f;
    EXPECT_EQ(f.playerMine->Owner(), f.player);
    EXPECT_EQ(f.aiMine->Owner(), f.ai);
    // The barracks are in both lists, and each setup overwrites the owner, so the later one stays.
    // Changing the setup order would change who owns a shared building.
    EXPECT_EQ(f.shared->Owner(), f.ai) << "the computer's factions are set up after the player's";
    f.shared->AddUnit();
    f.shared->AddUnit();
    f.shared->SpawnUnits();
    // Spawning does not use up the units: the two added are still counted afterwards.
    EXPECT_EQ(f.shared->unitsInBuilding(), 2);
}

} // namespace

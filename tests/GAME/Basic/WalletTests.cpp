// The wallet, the player level and the currency labels, on a store of their own.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Storage/KeyValueStore.h"
#include "Engine/UI/Text.h"
#include "GAME/Scripts/Basic/CurrencyView.h"
#include "GAME/Scripts/Basic/PlayerData.h"
#include "GAME/Scripts/Basic/SaveKeyStrings.h"
#include "GAME/Scripts/Basic/Wallet.h"
#include "Support/TempDir.h"
#include "Tessera/Scripts/ComponentInjection/SceneComponentContainer.h"

using namespace GAME::Basic;
using Keys = GAME::Basic::SaveKeyStrings;

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// A store in a data folder, and a scene of a wallet and the player data under a container,
// made once the store holds what a test puts in it.
struct Purse {
    // Declared before the runtime because the runtime's settings read its path. Members are
    // destroyed in reverse order, so the folder also outlives the store that uses it.
    TestSupport::TempDir dir;
    Engine::Runtime runtime{Engine::RuntimeSettings{.dataDir = dir.path()}};
    Wallet* wallet = nullptr;
    PlayerData* player = nullptr;

    // Puts both components under one container inside a build scope, which closes on return.
    // Values the wallet and player data should start from have to be in prefs() before this call,
    // which works without the scene.
    void Make() {
        Engine::Runtime::BuildScope build(runtime);
        Engine::GameObject& root = runtime.CreateObject("Services");
        root.AddComponent<Tessera::ComponentInjection::SceneComponentContainer>();
        player = &runtime.CreateObject("PlayerData", &root.transform()).AddComponent<PlayerData>();
        wallet = &runtime.CreateObject("Wallet", &root.transform()).AddComponent<Wallet>();
    }
    Engine::KeyValueStore& prefs() { return runtime.prefs(); }
};

TEST(Wallet, AFirstStartHasNothingAndLevelOneAndANewWalletDropsTheBattleCoins) {
    Purse empty;
    empty.Make();
    EXPECT_EQ(empty.wallet->GetMoney(), 0);
    EXPECT_EQ(empty.wallet->GetLightCurrency(), 0);
    EXPECT_EQ(empty.wallet->GetHardCurrency(), 0);
    EXPECT_EQ(empty.player->GetLevel(), 1);
    EXPECT_EQ(Engine::Application::targetFrameRate(), 60);

    Purse stored;
    stored.prefs().SetInt(Keys::PLAYER_MONEY, 250);
    stored.prefs().SetInt(Keys::PLAYER_LIGHT_CURRENCY, 40);
    stored.prefs().SetInt(Keys::PLAYER_HARD_MONEY, 3);
    stored.Make();
    EXPECT_EQ(stored.wallet->GetMoney(), 250);
    EXPECT_EQ(stored.wallet->GetLightCurrency(), 0);
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(stored.prefs().GetInt(Keys::PLAYER_LIGHT_CURRENCY, -1), 0) << "stored as 0 at once";
    EXPECT_EQ(stored.wallet->GetHardCurrency(), 3);
}

// Changes one currency at a time and expects all three announced in a fixed order, so listeners
// may rely on soft, light, hard whatever changed.
TEST(Wallet, EveryChangeStoresAllThreeAndAnnouncesSoftLightHardOnceEach) {
    Purse p;
    p.Make();
    // Done before the listeners are added, so it is missing from the events but shows as 30 in the
    // first announcement.
    p.wallet->AddMoney(30);
    std::vector<std::string> events;
    p.wallet->OnChangeSoftCurrency.AddListener([&](int v) { events.push_back("soft " + std::to_string(v)); });
    p.wallet->OnChangeLightCurrency.AddListener([&](int v) { events.push_back("light " + std::to_string(v)); });
    p.wallet->OnChangeHardCurrency.AddListener([&](int v) { events.push_back("hard " + std::to_string(v)); });
    p.wallet->AddHardCurrency(5);
    EXPECT_EQ(events, (std::vector<std::string>{"soft 30", "light 0", "hard 5"}));
    p.wallet->AddMoney(-12);
    EXPECT_EQ(p.prefs().GetInt(Keys::PLAYER_MONEY, 0), 18) << "a spend is stored at once";
    p.wallet->AddLightCurrency(9);
    p.wallet->ResetLightCurrency();
    EXPECT_EQ(p.prefs().GetInt(Keys::PLAYER_LIGHT_CURRENCY, -1), 0);
    // Four changes follow the subscription: hard, money, light and the light reset. Three events
    // each make 12.
    EXPECT_EQ(events.size(), 12u);
}

TEST(Wallet, AmountsSaturateAtTheEndsOfTheRangeInsteadOfWrapping) {
    struct Case {
        int start, add, expected;
    };
    // The first rows would overflow an int: kMax - 5 + 10 stops at kMax, and kMin + kMin stays at
    // kMin. The last two fit and must come out exact, such as kMax + kMin = -1.
    const Case cases[] = {{kMax - 5, 10, kMax}, {kMax, kMax, kMax}, {kMin + 5, -10, kMin}, {kMin, kMin, kMin},
                          {kMax, kMin, -1},     {-20, 5, -15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.add));
        Purse p;
        p.prefs().SetInt(Keys::PLAYER_MONEY, c.start);
        p.prefs().SetInt(Keys::PLAYER_HARD_MONEY, c.start);
        p.Make();
        p.wallet->AddMoney(c.add);
        p.wallet->AddHardCurrency(c.add);
        // A new wallet drops the stored light currency, so its start value has to be added to 0
        // instead of being put in the store.
        p.wallet->AddLightCurrency(c.start);
        p.wallet->AddLightCurrency(c.add);
        EXPECT_EQ(p.wallet->GetMoney(), c.expected);
        EXPECT_EQ(p.wallet->GetHardCurrency(), c.expected);
        EXPECT_EQ(p.wallet->GetLightCurrency(), c.expected);
        EXPECT_EQ(p.prefs().GetInt(Keys::PLAYER_MONEY, 0), c.expected);
    }
}

TEST(Wallet, TheDeveloperKeysAddAThousand) {
    Purse p;
    p.Make();
    p.runtime.input().QueueKeyPress(Engine::KeyCode::M);
    p.runtime.Step(1.0f / 60);
    // Two presses of L queued for the same frame count as one, so the total is 1000 and not 2000.
    p.runtime.input().QueueKeyPress(Engine::KeyCode::L);
    p.runtime.input().QueueKeyPress(Engine::KeyCode::L);
    p.runtime.Step(1.0f / 60);
    // A further frame with no new press must add nothing.
    p.runtime.Step(1.0f / 60);
    EXPECT_EQ(p.wallet->GetMoney(), 1000);
    EXPECT_EQ(p.wallet->GetLightCurrency(), 1000) << "once per frame the key goes down";
    EXPECT_EQ(p.prefs().GetInt(Keys::PLAYER_MONEY, 0), 1000);
}

TEST(PlayerData, TheLevelIsReadGrowsByOneAndADamagedLevelReadsAsOne) {
    struct Case {
        int stored, expected, logLines;
    };
    // Levels of 1 and above are taken as stored, without a log line. 0 and -3 both read as 1 and
    // log one line each.
    for (const Case c : {Case{4, 4, 0}, Case{1, 1, 0}, Case{0, 1, 1}, Case{-3, 1, 1}}) {
        SCOPED_TRACE(c.stored);
        Purse p;
        p.prefs().SetInt(Keys::PLAYER_LEVEL, c.stored);
        // The level is read while the scene is built, so the capture has to start before Make.
        Engine::LogCapture log;
        p.Make();
        EXPECT_EQ(p.player->GetLevel(), c.expected);
        EXPECT_EQ(static_cast<int>(log.lines().size()), c.logLines);
        p.player->AddLevel();
        // The increase starts from the corrected level: a stored -3 reads as 1 and is written back
        // as 2, not -2.
        EXPECT_EQ(p.prefs().GetInt(Keys::PLAYER_LEVEL, 0), c.expected + 1);
    }
}

TEST(CurrencyView, ShowsTheAmountsInTheMoneyFormatFollowsTheWalletAndSkipsAbsentLabels) {
    Purse p;
    p.prefs().SetInt(Keys::PLAYER_MONEY, 1500);
    Engine::Text* soft = nullptr;
    Engine::Text* hard = nullptr;
    CurrencyView* view = nullptr;
    {
        // Make opens a scope of its own within this one. The outer scope holds the view back until
        // its label fields are set, which happens only after it has been added.
        Engine::Runtime::BuildScope build(p.runtime);
        p.Make();
        Engine::GameObject& labels = p.runtime.CreateObject("Labels");
        soft = &p.runtime.CreateObject("Soft", &labels.transform()).AddComponent<Engine::Text>();
        hard = &p.runtime.CreateObject("Hard", &labels.transform()).AddComponent<Engine::Text>();
        view = &labels.AddComponent<CurrencyView>();
        view->softCurrencyDisplayText = soft;
        view->hardCurrencyDisplayText = hard; // no label for the light currency
    }
    p.runtime.Step(1.0f / 60);
    EXPECT_EQ(soft->text, "1.5K");
    EXPECT_EQ(hard->text, "0");
    p.wallet->AddHardCurrency(42);
    // There is no label for this currency, so the announcement must be passed over without
    // touching a null pointer.
    p.wallet->AddLightCurrency(7);
    EXPECT_EQ(hard->text, "42");
    view->SetEnabled(false);
    p.wallet->AddHardCurrency(1);
    EXPECT_EQ(hard->text, "42") << "a disabled view no longer listens";
    view->SetEnabled(true);
    p.wallet->AddHardCurrency(1);
    // The wallet went from 42 to 43 unseen and then to 44. The label shows the wallet's own
    // amount, so a missed change does not leave it one behind.
    EXPECT_EQ(hard->text, "44");
}

} // namespace

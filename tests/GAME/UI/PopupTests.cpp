// The battle scene's pop-ups and its reward panel.
#include <gtest/gtest.h>

#include <vector>

#include "Engine/UI/Text.h"
#include "GAME/Scripts/UI/RewardDisplay.h"
#include "GAME/Support/BattleSceneFixture.h"

using namespace GAME;
using UI::Popups::PopupType;

namespace {

// Checks which pop-ups are visible in the battle scene and what the final reward pays out. The
// first test walks from the opening cover through the puzzle to an empty screen, then opens kinds
// one at a time and counts what is shown. The second boots a new runtime for each reward, collects
// it through the button, and compares wallet events, stored money, level and scene. Both count on
// the cover being gone before they open pop-ups themselves.
class Popups : public TestSupport::BattleSceneFixture {
protected:
    std::vector<Engine::Handle<Engine::GameObject>> All() {
        auto& p = popups();
        return {p.startBattlePopup, p.winPopup,         p.losePopup,     p.warriorShopPopup,
                p.miniGameFinalPopup, p.finalWinPopup, p.loadingPopup, p.loadingPopupStartGame};
    }
    // Counting over the whole list catches a second pop-up left open beside the expected one,
    // which a check of a single handle would miss.
    int ShownCount() {
        int shown = 0;
        for (const auto& popup : All()) shown += Shown(popup) ? 1 : 0;
        return shown;
    }
};

TEST_F(Popups, TheSceneStartsUnderItsCoverWithTheShopHiddenAndEachKindShowsItsOwnPopup) {
    LoadBattle();
    EXPECT_TRUE(Shown(popups().loadingPopupStartGame));
    EXPECT_EQ(ShownCount(), 1);
    ASSERT_TRUE(StepUntil([&] { return !Shown(popups().loadingPopupStartGame); }, 3.0f)) << "the cover goes by itself";
    PlayPuzzle();
    EXPECT_EQ(ShownCount(), 1) << "the puzzle's final pop-up";
    popups().ClosePopup();
    // The cases below expect exactly one pop-up each, so they have to begin from none.
    ASSERT_EQ(ShownCount(), 0);

    struct Case {
        PopupType type;
        Engine::Handle<Engine::GameObject> popup;
    };
    const Case cases[] = {{PopupType::WinPopup, popups().winPopup},           {PopupType::LosePopup, popups().losePopup},
                          {PopupType::WarriorShopPopup, popups().warriorShopPopup},
                          {PopupType::MiniGameFinalPopup, popups().miniGameFinalPopup},
                          {PopupType::FinalWinPopup, popups().finalWinPopup}, {PopupType::LoadingPopup, popups().loadingPopup}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        popups().ShowPopup(c.type);
        EXPECT_TRUE(Shown(c.popup));
        EXPECT_EQ(ShownCount(), 1);
        // Hidden directly, so the next case starts from zero and its count of 1 can only come from
        // its own pop-up.
        c.popup->SetActive(false);
    }
    popups().ShowPopup(static_cast<PopupType>(6));
    popups().ShowPopup(static_cast<PopupType>(-1));
    EXPECT_EQ(ShownCount(), 0) << "a kind outside the enumeration shows nothing";
}

TEST_F(Popups, CollectPaysExactlyTheRewardLastShownSoftMoneyFirst) {
    struct Case {
        int soft, hard;
    };
    for (const Case c : {Case{120, 3}, Case{0, 0}}) {
        SCOPED_TRACE(c.soft);
        // The previous case's runtime is gone before the next boots, so the balances set below are
        // the starting point of each case.
        runtime.reset();
        Boot();
        prefs().SetInt(Keys::PLAYER_MONEY, 10);
        prefs().SetInt(Keys::PLAYER_HARD_MONEY, 1);
        LoadBattle(4, 1);
        auto& reward = Service<UI::RewardDisplay>();
        reward.UpdateRewards(c.soft, c.hard);
        EXPECT_EQ(reward.goldText->text, std::to_string(c.soft));
        EXPECT_EQ(reward.gemsText->text, std::to_string(c.hard));
        std::vector<std::pair<int, int>> seen; // (soft, hard) at each soft-money event
        // Reading the hard balance inside the soft-money event shows the order of payment. For 120
        // and 3 on top of 10 and 1, the events see (130, 1) and then (130, 4). For a reward of 0
        // and 0 there are still two events, both (10, 1).
        wallet().OnChangeSoftCurrency.AddListener([&](int soft) { seen.push_back({soft, wallet().GetHardCurrency()}); });
        PastCover();
        popups().ShowPopup(PopupType::FinalWinPopup);
        Press("CollectButton");
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0], std::make_pair(10 + c.soft, 1)) << "soft money is paid first";
        EXPECT_EQ(seen[1], std::make_pair(10 + c.soft, 1 + c.hard));
        EXPECT_EQ(prefs().GetInt(Keys::PLAYER_MONEY, 0), 10 + c.soft);
        EXPECT_EQ(prefs().GetInt(Keys::PLAYER_HARD_MONEY, 0), 1 + c.hard);
        EXPECT_EQ(prefs().GetInt(Keys::PLAYER_LEVEL, 0), 5) << "the level goes on, also for a reward of 0";
        EXPECT_EQ(activeScene(), Scenes::kMenuScene);
    }
}

} // namespace

// The chapters of the menu's map: the campaign's pages, the replays past its end with the old
// ones folded away, and the map at a level far past the campaign.
#include <gtest/gtest.h>

#include <climits>

#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/ScrollRect.h"
#include "Engine/UI/Text.h"
#include "GAME/Scenes/MenuScreens.h"
#include "GAME/Scripts/Chapters/ChapterManager.h"
#include "GAME/Support/MenuSceneFixture.h"

using namespace GAME;

namespace {

// "name first+levels" per chapter, "~first+levels" for a folded one.
std::string Plan(int campaign, int level) {
    std::string text;
    for (const Scenes::ChapterPlan& plan : Scenes::PlanChapters(campaign, level)) {
        // The separator goes before every chapter but the first.
        if (!text.empty()) text += " | ";
        // A folded chapter is written without its name, so "~13+12" stands for levels 13 to 24 in
        // one entry.
        text += (plan.folded ? "~" : plan.name + " ") + std::to_string(plan.firstLevel) + "+" + std::to_string(plan.levels);
    }
    return text;
}

TEST(MenuMap, ChaptersHoldTheCampaignAndTheReplaysUpToTheLevelAfterTheCurrent) {
    struct Case {
        int campaign, level;
        const char* plan;
    };
    // Chapters hold six levels, and the plan reaches the level after the current one. At 11 that
    // is 12, still in the campaign; at 12 it is 13, which opens the first replay. At 30 the
    // replays 13 to 24 are folded into one entry, leaving the current chapter and the next.
    const Case cases[] = {
        {12, 1, "The Green Vale 1+6 | The Iron Hills 7+6"},
        {12, 11, "The Green Vale 1+6 | The Iron Hills 7+6"},
        {12, 12, "The Green Vale 1+6 | The Iron Hills 7+6 | The Endless March 1 13+6"},
        {12, 18, "The Green Vale 1+6 | The Iron Hills 7+6 | The Endless March 1 13+6 | The Endless March 2 19+6"},
        {12, 24, "The Green Vale 1+6 | The Iron Hills 7+6 | ~13+6 | The Endless March 2 19+6 | The Endless March 3 25+6"},
        {12, 30, "The Green Vale 1+6 | The Iron Hills 7+6 | ~13+12 | The Endless March 3 25+6 | The Endless March 4 31+6"},
        {10, 3, "The Green Vale 1+6 | The Iron Hills 7+4"},
        {0, 1, "The Endless March 1 1+6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.campaign) + " levels, at level " + std::to_string(c.level));
        EXPECT_EQ(Plan(c.campaign, c.level), c.plan);
    }
    // However far a damaged store puts the player, the map stays five chapters.
    const auto far = Scenes::PlanChapters(12, INT_MAX);
    // Stops the test here if the count is wrong, since the third chapter is indexed next.
    ASSERT_EQ(far.size(), 5u);
    EXPECT_TRUE(far[2].folded);
    EXPECT_LE(far.back().firstLevel, Scenes::kMapLevelCap + 1);
}

class MenuMapScene : public TestSupport::MenuSceneFixture {};

TEST_F(MenuMapScene, FarPastTheCampaignTheHeroStandsOnItsLevelInTheDrawnPages) {
    LoadMenu(30);
    auto& map = Service<Chapters::ChapterManager>();
    EXPECT_EQ(map.chapterTitleText->text, "The Endless March 3");
    EXPECT_EQ(map.levelText->text, "Level 30");
    // Index 3 is the fourth chapter, after two campaign chapters and the folded one. It begins at
    // level 25, so its point 5 is level 30.
    const Chapters::ChapterItem& current = map.chapterItems[3];
    ASSERT_TRUE(current.levelWrapper);
    Engine::Transform& hero = map.heroPointRectTransform->transform();
    EXPECT_EQ(hero.parent(), &current.levelWrapper->transform());
    const Engine::Image& thirty = *current.levelPointsImage[5];
    EXPECT_EQ(thirty.gameObject().name(), "Level30");
    // Compared in world space, with a small tolerance for rounding.
    EXPECT_LT(Engine::Vector3::Distance(hero.position(), thirty.transform().position()), 0.01f);
    EXPECT_EQ(thirty.sprite, map.completedLevelSprite);
    EXPECT_NE(map.chapterItems[4].levelPointsImage[0]->sprite, map.completedLevelSprite) << "level 31 is ahead";
    // The chapter has index 3 but the offset is only two page widths: the folded chapter before it
    // takes up no page.
    EXPECT_FLOAT_EQ(map.chapterScrollWrapper->content->anchoredPosition().x, -2 * Chapters::ChapterManager::kChapterPageWidth)
        << "the third drawn page";
}

} // namespace

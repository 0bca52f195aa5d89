// The chapter map marks the levels done across the chapters and stands the hero on the current one.
#include <gtest/gtest.h>

#include "Engine/Core/Runtime.h"
#include "Engine/Storage/KeyValueStore.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/ScrollRect.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIFactory.h"
#include "GAME/Scripts/Basic/PlayerData.h"
#include "GAME/Scripts/Basic/SaveKeyStrings.h"
#include "GAME/Scripts/Chapters/ChapterManager.h"
#include "Support/TempDir.h"
#include "Tessera/Scripts/ComponentInjection/SceneComponentContainer.h"

using namespace GAME::Chapters;
using Engine::UIFactory;

namespace {

// A chapter map of two chapters of five level points each, at a player level.
struct ChapterMap {
    // Declared before the runtime, which takes its path when constructed. Members are destroyed in
    // reverse order, so the directory also outlives the runtime that stores its data there.
    TestSupport::TempDir dir;
    Engine::Runtime runtime{Engine::RuntimeSettings{.dataDir = dir.path()}};
    ChapterManager* manager = nullptr;
    Engine::SpriteRef done = Engine::Sprite::Circle(8);
    // The hero marker's world position before the first frame, kept to tell whether the manager
    // has moved it.
    Engine::Vector3 markerStart;

    // Builds the whole map without running a frame. The tests step once themselves, and that frame
    // does the marking they check.
    explicit ChapterMap(int playerLevel) {
        // The level is stored before PlayerData is created, so it is in place whenever that
        // component reads it.
        runtime.prefs().SetInt(GAME::Basic::SaveKeyStrings::PLAYER_LEVEL, playerLevel);
        Engine::Runtime::BuildScope build(runtime);
        Engine::GameObject& services = runtime.CreateObject("Services");
        services.AddComponent<Tessera::ComponentInjection::SceneComponentContainer>();
        runtime.CreateObject("PlayerData", &services.transform()).AddComponent<GAME::Basic::PlayerData>();
        Engine::Canvas& canvas = UIFactory::CreateCanvas("Menu");
        Engine::ScrollRect& scroll = UIFactory::CreateScrollView("Map", canvas.transform(), {0, 0}, {950, 1400}, {1900, 1400});
        manager = &runtime.CreateObject("Chapters").AddComponent<ChapterManager>();
        manager->chapterScrollWrapper = &scroll;
        manager->completedLevelSprite = done;
        manager->chapterTitleText = &UIFactory::CreateText("Title", canvas.transform(), "", {0, 800}, {600, 80});
        manager->levelText = &UIFactory::CreateText("Level", canvas.transform(), "", {0, 700}, {600, 80});
        Engine::RectTransform& hero = UIFactory::CreateRect("Hero", canvas.transform(), {0, -900}, {60, 60});
        manager->heroPointRectTransform = &hero;
        markerStart = hero.transform().position();
        for (int c = 0; c < 2; ++c) {
            ChapterItem chapter;
            chapter.name = c == 0 ? "The Green Vale" : "The Frozen North";
            chapter.chapterID = c;
            // Pages are 950 wide and placed by their centres from the content's top left corner:
            // chapter 0 at x = 475 and chapter 1 at 1425. Together they fill the 1900 of the
            // content, and the view shows one page at a time.
            Engine::RectTransform& page =
                UIFactory::CreateRect("Page" + std::to_string(c), scroll.content->transform(), {475.0f + 950.0f * static_cast<float>(c), -700}, {950, 1400}, {0, 1});
            chapter.levelWrapper = &page;
            for (int p = 0; p < 5; ++p) {
                // The points climb the page in steps of 250, from y = -500 for point 0 to y = 500
                // for point 4. No two share a position, so the marker's place identifies its
                // point.
                chapter.levelPointsImage.emplace_back(&UIFactory::CreateImage("Point", page.transform(), {0, -500.0f + 250.0f * static_cast<float>(p)}, {40, 40}));
                Engine::GameObject& piece = UIFactory::CreateRect("Piece", page.transform(), {0, 0}, {10, 10}).gameObject();
                // Pieces start hidden, so one found active was switched on by the manager.
                piece.SetActive(false);
                chapter.levelMapImage.emplace_back(&piece);
            }
            manager->chapterItems.push_back(chapter);
        }
    }
    const ChapterItem& Chapter(int c) const { return manager->chapterItems[static_cast<std::size_t>(c)]; }
    // True only if the point carries the completed sprite and its map piece is active. A false
    // result therefore means that at least one of the two is missing, not necessarily both.
    bool Marked(int c, int p) const {
        const auto at = static_cast<std::size_t>(p);
        return Chapter(c).levelPointsImage[at]->sprite == done && Chapter(c).levelMapImage[at]->activeSelf();
    }
};

// Levels are counted through the chapters in order: of 7, the first chapter takes 5 and leaves 2
// for the second. Its points 0 and 1 are marked, and the hero stands on point 1, the last one
// marked.
TEST(ChapterManager, AtLevelSevenOfFiveAndFiveTheSecondChapterIsCurrentWithTwoPointsMarked) {
    ChapterMap map(7);
    map.runtime.Step(1.0f / 60);
    for (int p = 0; p < 5; ++p) EXPECT_TRUE(map.Marked(0, p)) << p;
    EXPECT_TRUE(map.Marked(1, 0));
    EXPECT_TRUE(map.Marked(1, 1));
    EXPECT_FALSE(map.Marked(1, 2));
    Engine::Transform& hero = map.manager->heroPointRectTransform->transform();
    // The marker was created under the canvas. As a child of the page it scrolls along with the
    // map.
    EXPECT_EQ(hero.parent(), &map.Chapter(1).levelWrapper->transform());
    // Compared in world space, because the marker and the point have different parents and their
    // local positions need not agree.
    EXPECT_LT(Engine::Vector3::Distance(hero.position(), map.Chapter(1).levelPointsImage[1]->transform().position()), 0.01f);
    EXPECT_EQ(map.manager->chapterTitleText->text, "The Frozen North");
    EXPECT_EQ(map.manager->levelText->text, "Level 7") << "the level the start button plays, where the marker stands";
    const Engine::Vector2 page = map.manager->chapterScrollWrapper->content->anchoredPosition();
    // The content is shifted left by one page width, which brings the second page into the 950
    // wide view.
    EXPECT_FLOAT_EQ(page.x, -950.0f);
    EXPECT_FLOAT_EQ(page.y, 0.0f);
}

// Level 12 exceeds the ten points of the map, so no chapter can be the current one.
TEST(ChapterManager, PastTheLastPointEveryPointIsMarkedAndNothingElseChanges) {
    ChapterMap map(12);
    map.runtime.Step(1.0f / 60);
    for (int c = 0; c < 2; ++c)
        for (int p = 0; p < 5; ++p) EXPECT_TRUE(map.Marked(c, p));
    // Still the empty text the fixture created, so no chapter's name was written.
    EXPECT_EQ(map.manager->chapterTitleText->text, "");
    EXPECT_LT(Engine::Vector3::Distance(map.manager->heroPointRectTransform->transform().position(), map.markerStart), 0.01f);
}

} // namespace

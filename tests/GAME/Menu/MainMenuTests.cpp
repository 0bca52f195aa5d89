// The real menu scene: one screen at a time, the start of the battle after its wait, and the way
// from the start-up scene through the menu to where the last run stopped.
#include <gtest/gtest.h>

#include "Engine/UI/Text.h"
#include "GAME/Scenes/LevelCatalog.h"
#include "GAME/Scripts/Chapters/ChapterManager.h"
#include "GAME/Scripts/Waves/WaveView.h"
#include "GAME/Support/MenuSceneFixture.h"

using namespace GAME;
using Menu::MenuPopupType;

namespace {

// Drives the real menu scene by button presses and by direct ShowPopup calls, and reads the
// outcome as a string with one digit per screen, so a single comparison catches both a missing
// screen and one left showing. Two of the tests go on into the battle scene, where the wave text
// proves that the stored progress arrived. Since loading a scene replaces its objects, services
// are looked up again after each change, and one more frame is stepped before their texts are
// read.
class MainMenu : public TestSupport::MenuSceneFixture {
protected:
    // Which of the five screens show, in the order main, hero, list, warrior, loading.
    std::string ShownScreens() {
        std::string shown;
        for (const auto* screen : {&screens().mainScreenPopup, &screens().heroScreenPopup, &screens().warriorsListScreenPopup,
                                   &screens().warriorScreenPopup, &screens().loadingScreenPopup})
            shown += Shown(*screen) ? '1' : '0';
        return shown;
    }
    std::string LineUnderTheMap() {
        // With no text object named WaveLine the result is empty, so a comparison fails with a
        // readable difference.
        for (auto* text : runtime->FindObjectsOfType<Engine::Text>())
            if (text->gameObject().name() == "WaveLine") return text->text;
        return "";
    }
};

TEST_F(MainMenu, TheMenuOpensOnTheMapAndShowsOneScreenAtATime) {
    LoadMenu();
    EXPECT_EQ(ShownScreens(), "10000");
    struct Case {
        MenuPopupType type;
        const char* shown;
    };
    // The rows run in order on one scene, so each starts from what the last one left. The unknown
    // value 7 clears the map, which means that the loading row must bring the map back itself to
    // give 10001. The last row swaps the map for the list while the final digit stays 1.
    const Case cases[] = {{MenuPopupType::WarriorsListScreen, "00100"}, {MenuPopupType::WarriorScreen, "00010"},
                          {MenuPopupType::MainScreen, "10000"}, {static_cast<MenuPopupType>(7), "00000"},
                          {MenuPopupType::LoadingScreen, "10001"}, // the map stays beneath
                          {MenuPopupType::WarriorsListScreen, "00101"}}; // no screen hides the loading screen
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        screens().ShowPopup(c.type);
        EXPECT_EQ(ShownScreens(), c.shown);
    }
}

TEST_F(MainMenu, TheTabsLeadToTheirScreensWithAClick) {
    LoadMenu();
    Press("WarriorsTab");
    EXPECT_EQ(ShownScreens(), "00100");
    EXPECT_TRUE(Playing(Audio::SoundClip::Click1));
    Press("HeroTab");
    // The hero tab opens the fourth screen, the one used for warriors, filled with the hero's
    // values; the second digit stays 0.
    EXPECT_EQ(ShownScreens(), "00010");
    EXPECT_EQ(upgrades().nameText->text, "Hero");
    Press("MapTab");
    EXPECT_EQ(ShownScreens(), "10000");
}

TEST_F(MainMenu, TheStartButtonCoversTheMenuAndLoadsTheBattleThreeSecondsLater) {
    LoadMenu(2, 2);
    Press("StartButton");
    EXPECT_EQ(ShownScreens(), "10001") << "the loading screen over the map";
    EXPECT_TRUE(Playing(Audio::SoundClip::StartBattle));
    EXPECT_FALSE(Tap("MapTab")) << "the loading screen takes the taps";
    // The condition is never true, so this simply runs out its time and its result is not needed.
    StepUntil([] { return false; }, 2.8f); // 2.8 s more after the press's two frames
    EXPECT_EQ(activeScene(), Scenes::kMenuScene) << "not at once";
    EXPECT_EQ(ShownScreens(), "10001");
    // The window reaches from about 2.8 s to 3.1 s after the press, so the three-second wait has
    // to end inside it.
    ASSERT_TRUE(StepUntil([&] { return activeScene() == Scenes::kBattleScene; }, 0.3f));
    Step(); // its first frame
    EXPECT_EQ(Service<Waves::WaveView>().waveText->text, "2/3") << "the stored level and wave";
}

TEST_F(MainMenu, ALaterStartGoesFromTheStartupSceneThroughTheMenuToWhereTheLastRunStopped) {
    Boot();
    prefs().SetInt(Keys::PLAYER_LEVEL, 3);
    prefs().SetInt(Keys::CURRENT_WAVE_INDEX, 1);
    // Levels are stored counting from 1 but the list counts from 0, so level 3 is entry 2. The
    // wave index counts from 0, so a stored 1 is shown as wave 2.
    const int waves = static_cast<int>(Scenes::GameLevels()[2].WaveDefinitions.size());
    runtime->LoadScene(Scenes::kStartupScene);
    ASSERT_TRUE(StepUntil([&] { return activeScene() == Scenes::kMenuScene; }, 3.0f)) << "the start-up scene ends in the menu";
    Step();
    auto& map = Service<Chapters::ChapterManager>();
    EXPECT_EQ(map.levelText->text, "Level 3");
    EXPECT_EQ(LineUnderTheMap(), "Carry on from wave 2 of " + std::to_string(waves));
    Press("StartButton");
    // Half a second more than the loading screen's three-second wait.
    ASSERT_TRUE(StepUntil([&] { return activeScene() == Scenes::kBattleScene; }, 3.5f));
    Step();
    EXPECT_EQ(Service<Waves::WaveView>().waveText->text, "2/" + std::to_string(waves));
}

} // namespace

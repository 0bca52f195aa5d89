// Every scene starts its music: the main tune in the start-up scene, the mini-game tune in the
// menu and the battle, whose fight button cross-fades to the battle tune.
#include <gtest/gtest.h>

#include "GAME/Support/MenuSceneFixture.h"

using namespace GAME;

namespace {

class SceneMusic : public TestSupport::MenuSceneFixture {};

TEST_F(SceneMusic, EachSceneStartsItsTrackAndTheFightCrossFadesToTheBattleTrack) {
    Boot();
    runtime->LoadScene(Scenes::kStartupScene);
    Step();
    EXPECT_EQ(Music(), "main");
    ASSERT_TRUE(StepUntil([&] { return activeScene() == Scenes::kMenuScene; }, 3.0f));
    Step();
    EXPECT_EQ(Music().rfind("minigame", 0), 0u) << Music();
    Press("StartButton");
    ASSERT_TRUE(StepUntil([&] { return activeScene() == Scenes::kBattleScene; }, 3.5f));
    Step();
    EXPECT_EQ(Music().rfind("minigame", 0), 0u) << Music();
    OpenShop();
    ConfirmAndFight();
    EXPECT_TRUE(StepUntil([&] { return Music() == "battle"; }, 1.5f)) << Music();
}

} // namespace

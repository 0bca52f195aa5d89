// The engine demo headless: the walkers walk, coins fall into the cup, and a click on the
// button reaches it through the pointer events, as in the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Rendering/TextMesh.h"
#include "Engine/UI/Text.h"
#include "GAME/Scenes/EngineDemo.h"
#include "Support/TempDir.h"

namespace {

using namespace Engine;

bool ShowsText(Runtime& runtime, const std::string& text) {
    auto texts = runtime.FindObjectsOfType<Text>();
    return std::any_of(texts.begin(), texts.end(), [&](const Text* t) { return t->text == text; });
}

TEST(EngineDemo, WalkersWalkCoinsFallAndTheButtonAnswersAClick) {
    TestSupport::TempDir dir;
    Runtime runtime(RuntimeSettings{.dataDir = dir.path()});
    GAME::Scenes::RegisterEngineDemo(runtime);
    runtime.LoadScene(0);
    runtime.StepFrames(1);
    std::vector<Vector3> starts;
    auto agents = runtime.FindObjectsOfType<NavMeshAgent>();
    ASSERT_EQ(agents.size(), 8u);
    for (const NavMeshAgent* agent : agents) starts.push_back(agent->transform().position());

    // Walkers patrol back and forth: how far each got from its start, not where it is at the end.
    std::vector<float> farthest(agents.size(), 0.0f);
    for (int frame = 0; frame < 60 * 15; ++frame) {
        runtime.StepFrames(1);
        for (std::size_t i = 0; i < agents.size(); ++i)
            farthest[i] = std::max(farthest[i], Vector3::Distance(agents[i]->transform().position(), starts[i]));
    }
    for (std::size_t i = 0; i < agents.size(); ++i) EXPECT_GT(farthest[i], 1.0f) << "walker " << i;
    const TextMesh* count = runtime.FindObjectOfType<TextMesh>();
    ASSERT_TRUE(count);
    EXPECT_NE(count->text, "X0") << "coins reached the cup";

    EXPECT_TRUE(ShowsText(runtime, "Tap the button"));
    runtime.input().QueueClick({270, 80}); // the button, at the bottom centre of 540 × 960
    runtime.StepFrames(2);
    EXPECT_TRUE(ShowsText(runtime, "Button clicked"));
}

} // namespace

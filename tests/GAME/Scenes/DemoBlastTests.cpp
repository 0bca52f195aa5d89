// The blast demo headless: the line reported as built and after every step, with the step's
// recoil and timing, and a seed fixing the colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "GAME/Scenes/DemoBlast.h"
#include "Support/ReportFile.h"

namespace {

// Runs the demo in an inner block so that the runtime is destroyed before the report is read back.
std::vector<std::string> Play(uint32_t seed, int steps) {
    TestSupport::ReportFile report;
    {
        Engine::Runtime runtime(Engine::RuntimeSettings{.seed = seed});
        GAME::Scenes::RegisterDemoBlast(runtime, {.steps = steps, .report = report.get()});
        runtime.LoadScene(0);
        // The cap is 3600 frames, 60 s of game time, so a demo that never quits fails the check
        // below instead of hanging the test.
        for (int frame = 0; frame < 60 * 60 && !runtime.quitRequested(); ++frame) runtime.Step(1.0f / 60.0f);
        EXPECT_TRUE(runtime.quitRequested()) << "the demo ends after its steps";
    }
    return report.Lines();
}

// The colours of a reported line, in order ("red 0.00, blue 0.41" gives "red blue").
std::string Colours(const std::string& line) {
    std::string colours;
    // The last ": " is the one before the first box, so this skips the heading of both the opening
    // line and the "  line: " lines.
    std::istringstream in(line.substr(line.rfind(": ") + 2));
    // Reading by blanks leaves the comma on `z`, as in "0.00,", which is dropped with it. Each
    // colour adds a blank, the last one too, which does not matter when two results are compared.
    for (std::string colour, z; in >> colour >> z;) colours += colour + " ";
    return colours;
}

TEST(DemoBlast, ReportsTheLineAfterEachStepWithItsRecoil) {
    const std::vector<std::string> lines = Play(2, 3);
    // One opening line, two lines for each of the 3 steps, and one summary.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].rfind("blast: the line, front first: ", 0), 0u);
    EXPECT_NE(lines[0].find(" 0.00, "), std::string::npos);
    EXPECT_NE(lines[0].find(" 3.69"), std::string::npos) << "ten boxes, the last at 3.69";
    // The boxes stand 0.41 apart (9 gaps make 3.69), and each step carries the line on by one gap.
    // The carrier springs back 0.10, from -0.41 to -0.31, before it settles.
    EXPECT_EQ(lines[1], "step 1: the carrier went 0.00 -> -0.41, recoiled to -0.31, settled at -0.41 after 0.35 s");
    EXPECT_EQ(lines[3], "step 2: the carrier went -0.41 -> -0.82, recoiled to -0.72, settled at -0.82 after 0.35 s");
    EXPECT_EQ(lines[5], "step 3: the carrier went -0.82 -> -1.23, recoiled to -1.13, settled at -1.23 after 0.35 s");
    EXPECT_EQ(lines[6].rfind("  line: ", 0), 0u);
    EXPECT_NE(lines[6].find(" -1.23, "), std::string::npos) << "the front box";
    // The back box started at 3.69 and moved by 3 * 0.41 = 1.23, which gives 2.46.
    EXPECT_NE(lines[6].find(" 2.46"), std::string::npos) << "the back box";
    EXPECT_EQ(Colours(lines[6]), Colours(lines[0])) << "the same boxes in the same order";
    EXPECT_EQ(lines[7], "blast: 3 steps, the carrier at -1.23");
}

TEST(DemoBlast, TheSeedFixesTheColours) {
    const std::vector<std::string> first = Play(4, 1);
    EXPECT_EQ(first, Play(4, 1));
    // Only the colours are compared, so a difference in positions alone would not pass for a seed
    // effect.
    EXPECT_NE(Colours(first[0]), Colours(Play(5, 1)[0]));
}

} // namespace

// The move-pin boards of the game data: every board pays with its scripted solution and nothing
// with its blunders, keeps its coins in the glass, and bad board files are refused clearly.
#include <gtest/gtest.h>

#include "GAME/Scenes/DataFile.h"
#include "GAME/Support/PuzzleFixture.h"

using namespace GAME::Scenes;

namespace {

class PinBoardData : public TestSupport::PuzzleFixture {
protected:
    struct Result {
        // Stays -1 when no demo is found, so a missing demo cannot pass for a blunder that paid 0.
        int payout = -1;
        bool coinsInGlass = true;
    };
    // Plays a board headless through the demo, as `skirmish demo pins` does, to its payout.
    Result Play(int board, int blunder, uint32_t seed) {
        // The old runtime is destroyed before the new one opens the same data folder, so the two
        // never exist together.
        runtime.reset();
        runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeSettings{.dataDir = dir.path(), .seed = seed});
        DemoPinsDef def;
        // Boards count from 1 here, while blunders count from 0 and -1 plays the solution.
        def.board = board;
        def.blunder = blunder;
        def.collectPause = 0.5f;
        def.report = nullptr;
        RegisterDemoPins(*runtime, def);
        runtime->LoadScene(kBattleScene);
        Result result;
        const PinBoardFrame& glass = GamePinBoards().frame;
        // At most 3600 steps, so a demo that never pays fails the check below instead of hanging
        // the test.
        for (int frame = 0; frame < 60 * 60 && !runtime->quitRequested(); ++frame) {
            Step();
            // Every coin stays inside the glass: none tunnels through a wall or jumps out.
            for (auto* coin : Coins()) {
                const Engine::Vector3 at = coin->transform().position();
                // Checked after every step and never reset, so a coin that slips out and comes
                // back is still noticed. The sides and the bottom allow nothing for the coin's
                // centre, the open top one unit.
                if (at.x < glass.left || at.x > glass.right || at.y < glass.bottom || at.y > glass.top + 1.0f) result.coinsInGlass = false;
            }
        }
        EXPECT_TRUE(runtime->quitRequested()) << "the demo reached its payout";
        if (auto* demo = runtime->FindObjectOfType<DemoPins>()) result.payout = demo->payout();
        return result;
    }
};

// Plays each board with three seeds, so that a result does not hang on one lucky fall of the
// coins.
TEST_F(PinBoardData, EveryBoardPaysWithItsSolutionAndNothingWithItsBlunders) {
    const PinBoards& boards = GamePinBoards();
    ASSERT_GE(boards.boards.size(), 5u);
    int blunders = 0;
    for (int b = 1; b <= static_cast<int>(boards.boards.size()); ++b) {
        const PinBoardDef& board = boards.boards[static_cast<std::size_t>(b - 1)];
        int gold = 0;
        // Only blocks that start active are counted, columns times rows: 5 by 4 adds 20. The
        // payout may be higher, so this sum is a lower bound.
        for (const CoinBlockDef& block : board.coins) gold += block.active ? block.columns * block.rows : 0;
        for (uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(board.name + ", seed " + std::to_string(seed));
            const Result solved = Play(b, -1, seed);
            EXPECT_GE(solved.payout, gold) << "at least every gold coin scores";
            EXPECT_TRUE(solved.coinsInGlass);
            for (int k = 0; k < static_cast<int>(board.blunders.size()); ++k) {
                const Result lost = Play(b, k, seed);
                EXPECT_EQ(lost.payout, 0) << "blunder " << k + 1;
                EXPECT_TRUE(lost.coinsInGlass);
            }
        }
        // Added outside the seed loop, so each blunder is counted once and not three times.
        blunders += static_cast<int>(board.blunders.size());
    }
    // Without this, data with no blunders would skip the inner loop and pass unchecked.
    EXPECT_GT(blunders, 0) << "some order loses everything";
}

// Spoils the shipped boards at one place and returns the whole text. Only the first occurrence is
// replaced, which is why most cases point at boards[0].
std::string BoardsWith(const std::string& replaceFrom, const std::string& replaceTo) {
    std::string text(EmbeddedDataFile("boards.json"));
    std::size_t at = text.find(replaceFrom);
    // When the shipped file no longer holds the text, the failure names it, and replace then
    // throws std::out_of_range because npos lies past the end. Editing the first board can
    // therefore mean updating the cases below.
    EXPECT_NE(at, std::string::npos) << replaceFrom;
    return text.replace(at, replaceFrom.size(), replaceTo);
}

TEST(PinBoardFiles, BadBoardsAreRefusedWithTheirPlace) {
    struct Case {
        std::string from, to, message;
    };
    // Each case is text from the shipped file, its spoiled form and the exact message. In the
    // crowded case the second handle moves to height 1.0, 0.4 below pin A's at 1.4 and so within
    // the 0.8 limit. In the coin case the block moves to x -9.0 and the message names -10.2, a
    // place 1.2 to its left.
    const Case cases[] = {
        {R"({"pin": "B", "wait": 2.0}])", R"({"pin": "E", "wait": 2.0}])", "boards.json: boards[0].solution[2].pin: no pin \"E\" on the board"},
        {R"([{"pin": "A", "wait": 0.8}, {"pin": "C", "wait": 2.5}, {"pin": "B", "wait": 2.0}])", R"([{"pin": "A", "wait": 0.8}])",
         "boards.json: boards[0].solution: has 1 taps, a visit has 3 pulls"},
        {R"("handle": [-4.2, 1.4])", R"("handle": [-3.6, 1.4])", "boards.json: boards[0].pins[0].handle: must lie 0.3 or more outside a side wall"},
        {R"("slide": 5.3)", R"("slide": 2.0)", "boards.json: boards[0].pins[0].slide: leaves the tip less than 0.9 past the side wall"},
        {R"("handle": [-4.2, -0.6], "tip": [1.6, -2.8], "slide": 6.9)", R"("handle": [-4.2, 1.0], "tip": [1.6, -2.8], "slide": 9.0)",
         "boards.json: boards[0].pins[1].handle: lies within 0.8 of pin A's handle: a tap could pull either"},
        {R"("name": "Funnel")", R"("name": "First Drop")", "boards.json: boards[1].name: board \"First Drop\" is defined twice"},
        {R"("value": 2)", R"("value": 0)", "boards.json: boards[0].multipliers[0].value: must lie in 1..20, is 0"},
        {R"({"at": [-1.6, 1.48])", R"({"at": [-9.0, 1.48])", "boards.json: boards[0].coins[0].at: lies outside the board (-10.2, 1.48)"},
        {R"("cup": {"at": [2.3, -6.9])", R"("cup": {"at": [2.3])", "boards.json: boards[0].cup.at: expected [x, y]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            (void)LoadPinBoards(DataFile("boards.json", BoardsWith(c.from, c.to)));
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // The other fields are filled in, so the empty board list is what gets refused. Only the
    // exception type is checked here, not its message.
    EXPECT_THROW((void)LoadPinBoards(DataFile("boards.json", R"({"pulls": 3, "coinRadius": 0.2,
        "frame": {"left": -3.8, "right": 3.8, "bottom": -7.0, "top": 4.4}, "boards": []})")), DataError) << "no board";
}

} // namespace

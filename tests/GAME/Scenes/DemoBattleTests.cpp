// The battle demo end to end: a battle is fought to the end, and a seed fixes the whole battle.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Transform.h"
#include "GAME/Scenes/DemoBattle.h"
#include "GAME/Scripts/Units/UnitBase.h"
#include "Support/ReportFile.h"
#include "Support/TempDir.h"

namespace {

// FNV-1a, 64 bits: a stable hash of a battle's end state across builds and machines.
struct StateHash {
    uint64_t value = 14695981039346656037ull;
    void Add(uint64_t word) {
        for (int i = 0; i < 8; ++i) {
            value ^= (word >> (8 * i)) & 0xFF;
            value *= 1099511628211ull;
        }
    }
    void Add(float f) { Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(f))); }
    void Add(const std::string& text) {
        for (char c : text) Add(static_cast<uint64_t>(static_cast<unsigned char>(c)));
    }
};

// Fights a battle to its end and returns everything it reported; with `state`, also hashes what
// is left on the field at the end (every unit's kind, hit points and exact position).
std::string Fight(uint32_t seed, int perSide, StateHash* state = nullptr) {
    TestSupport::TempDir dir;
    TestSupport::ReportFile report;
    {
        Engine::Runtime runtime(Engine::RuntimeSettings{.dataDir = dir.path(), .seed = seed});
        GAME::Scenes::RegisterDemoBattle(runtime, {.perSide = perSide, .report = report.get()});
        runtime.LoadScene(0);
        for (int frame = 0; frame < 60 * 300 && !runtime.quitRequested(); ++frame) runtime.Step(1.0f / 60.0f);
        EXPECT_TRUE(runtime.quitRequested()) << "the battle ends";
        if (state) {
            for (GAME::Units::UnitBase* unit : runtime.FindObjectsOfType<GAME::Units::UnitBase>(true)) {
                const Engine::Vector3 p = unit->transform().position();
                state->Add(static_cast<uint64_t>(unit->unitType));
                state->Add(static_cast<uint64_t>(static_cast<int64_t>(unit->currentHP())));
                state->Add(p.x);
                state->Add(p.y);
                state->Add(p.z);
            }
        }
    }
    return report.Text();
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(DemoBattle, IsFoughtToTheEndWithALinePerDeath) {
    const std::string text = Fight(3, 12);
    EXPECT_EQ(text.rfind("battle: 12 player units against 12 enemies", 0), 0u) << text;
    EXPECT_EQ(Count(text, "winner: "), 1);
    const int deaths = Count(text, " fell; ");
    EXPECT_GE(deaths, 12) << "one whole side falls";
    EXPECT_LE(deaths, 23) << "and at least one unit of the other survives";
    const bool playerWon = text.find("winner: player") != std::string::npos;
    EXPECT_EQ(Count(text, playerWon ? " s  enemy " : " s  player "), 12) << "every unit of the losing side, once";
}

TEST(DemoBattle, TheSameSeedFightsTheSameBattle) {
    const std::string first = Fight(11, 20);
    EXPECT_EQ(first, Fight(11, 20));
    EXPECT_NE(first, Fight(12, 20)) << "another seed, another battle";
}

// The recorded hash of one battle's report and end state. Any change of iteration order, of a
// random draw or of the arithmetic of movement or combat changes it: when such a change is
// meant, record the new value here and say why in the commit.
TEST(DemoBattle, AFixedSeedEndsInTheRecordedState) {
    StateHash state;
    const std::string report = Fight(7, 16, &state);
    state.Add(report);
    EXPECT_EQ(state.value, 0x0edf243f416b6581ull) << std::hex << "end state hash 0x" << state.value << "; report:\n" << report;
}

} // namespace

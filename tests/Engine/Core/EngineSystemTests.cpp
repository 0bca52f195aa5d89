// Engine systems: made on first use, stepped by their step order, joining after the pass.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"

using namespace Engine;

namespace {

using Journal = std::vector<std::string>;
Journal gJournal;

// Notes its steps; the late one makes the early one during its first AfterUpdate.
struct EarlySystem : EngineSystem {
    explicit EarlySystem(Runtime&) {}
    int StepOrder() const override { return StepOrder::Registry; }
    void AfterUpdate(float) override { gJournal.push_back("early"); }
};
struct LateSystem : EngineSystem {
    explicit LateSystem(Runtime& owner) : runtime(owner) {}
    int StepOrder() const override { return StepOrder::Graphics; }
    void AfterUpdate(float) override {
        gJournal.push_back("late");
        (void)runtime.system<EarlySystem>();
    }
    void EndOfFrame() override { gJournal.push_back("late.end"); }
    Runtime& runtime;
};

TEST(EngineSystems, OneMadeDuringAPassJoinsAfterItInItsOrder) {
    gJournal.clear();
    Runtime runtime;
    (void)runtime.system<LateSystem>();
    runtime.Step(1.0f / 60.0f);
    EXPECT_NE(runtime.findSystem<EarlySystem>(), nullptr) << "found at once";
    EXPECT_EQ(gJournal, (Journal{"late", "late.end"})) << "the running system runs once, the new one not in that pass";
    gJournal.clear();
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(gJournal, (Journal{"early", "late", "late.end"}));
}

TEST(EngineSystems, EachRuntimeFindsItsOwnWhenAskedInTurn) {
    auto first = std::make_unique<Runtime>();
    Runtime second;
    LateSystem& firstLate = first->system<LateSystem>();
    LateSystem& secondLate = second.system<LateSystem>();
    EXPECT_NE(&firstLate, &secondLate);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(first->findSystem<LateSystem>(), &firstLate);
        EXPECT_EQ(second.findSystem<LateSystem>(), &secondLate);
    }
    first.reset();
    Runtime third; // may take the first one's place in memory
    EXPECT_EQ(third.findSystem<LateSystem>(), nullptr);
    EXPECT_EQ(&third.system<LateSystem>().runtime, &third);
}

} // namespace

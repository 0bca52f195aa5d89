// Runtimes on separate threads: each thread has its own current runtime and its own log sink,
// and a runtime steps the same beside another as it does alone.
#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Random/Random.h"

using namespace Engine;

namespace {

// Through the static façades only: logs a random draw every frame and adds a component of a
// kind no thread has made yet on its tenth frame.
class Chatter : public Behaviour {
public:
    std::vector<int> draws;

protected:
    void Update() override {
        draws.push_back(Random::Range(0, 1000000));
        Debug::Log("draw " + std::to_string(draws.back()));
        if (draws.size() == 10) gameObject().AddComponent<Late>();
    }

private:
    class Late : public Behaviour {};
};

struct Played {
    std::vector<int> draws;
    std::vector<std::string> logged;
    bool ownRuntimeCurrent = false;
};

// With `together`, waits until every thread has made its runtime before stepping, so the runs
// overlap all through.
Played Play(uint32_t seed, std::latch* together = nullptr) {
    Played run;
    LogCapture capture;
    {
        Runtime runtime(RuntimeSettings{.seed = seed});
        if (together) together->arrive_and_wait();
        run.ownRuntimeCurrent = Runtime::TryCurrent() == &runtime;
        Chatter& chatter = runtime.CreateObject("Chatter").AddComponent<Chatter>();
        runtime.StepFrames(300);
        run.draws = chatter.draws;
    }
    for (const LogCapture::Line& line : capture.lines()) run.logged.push_back(line.text);
    return run;
}

TEST(RuntimeThreads, TwoRuntimesOnTwoThreadsEachSeeTheirOwnAndPlayAsTheyDoAlone) {
    const Played aloneA = Play(11), aloneB = Play(22);
    ASSERT_NE(aloneA.draws, aloneB.draws);

    Runtime mine;
    Played sideA, sideB;
    {
        std::latch together(2);
        std::jthread a([&] { sideA = Play(11, &together); });
        std::jthread b([&] { sideB = Play(22, &together); });
    }
    EXPECT_EQ(Runtime::TryCurrent(), &mine) << "other threads' runtimes leave this thread's alone";
    for (const Played* run : {&sideA, &sideB}) {
        EXPECT_TRUE(run->ownRuntimeCurrent);
        ASSERT_EQ(run->draws.size(), 300u);
        ASSERT_EQ(run->logged.size(), 300u) << "each thread's capture holds its own lines, and only those";
        for (std::size_t i = 0; i < run->draws.size(); ++i) EXPECT_EQ(run->logged[i], "draw " + std::to_string(run->draws[i]));
    }
    EXPECT_EQ(sideA.draws, aloneA.draws);
    EXPECT_EQ(sideB.draws, aloneB.draws);
}

} // namespace

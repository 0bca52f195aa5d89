// Progress steps: the stored index loaded, steps built on first use, validated, accomplished,
// saved and moved on; empty data and indexes out of range.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Tessera/Scripts/GameProgress/GameProgressHandler.h"

using namespace Tessera::GameProgress;

namespace {

// Drives a progress handler through its steps and checks the order of what happens from a log of
// short event texts. The recorder plays both the handler and its storage: it supplies the stored
// index, builds the steps, and gives each one a reference to itself, through which the steps
// report and ask whether they may finish. The fixture sets the index and the goals before the
// handler wakes, since both are read then. The first frame starts the current step, and Try
// afterwards attempts to finish it.
struct Goal {
    std::string name;
};

class Recorder;

class GoalStep : public GameProgressStepBase<Goal> {
public:
    GoalStep(Goal goal, Recorder& recorder) : GameProgressStepBase(std::move(goal)), _recorder(recorder) {}
    void Start() override;
    void Accomplish() override;
    bool Validate() override;

private:
    // The recorder must outlive the step, as the step writes to its events and reads its flag.
    Recorder& _recorder;
};

// Records what happens to its steps, as "built a", "start a", "done a", "save 2".
class Recorder : public GameProgressHandler<Goal, GoalStep> {
public:
    int stored = 0;
    // One flag answers for every step, so once it is true each Try finishes whichever step is
    // current.
    bool met = false;
    std::vector<std::string> events;

    // Opens the protected call to the tests.
    void Try() { TryToAccomplishCurrentStep(); }

protected:
    int LoadCurrentStepId() override { return stored; }
    void SaveCurrentStepId(int stepId) override {
        // Stores as well as records, so a test can check the saved index separately from the event
        // text.
        stored = stepId;
        events.push_back("save " + std::to_string(stepId));
    }
    std::unique_ptr<GoalStep> ConstructStep(const Goal& goal) override {
        events.push_back("built " + goal.name);
        return std::make_unique<GoalStep>(goal, *this);
    }
};

// These bodies stand after Recorder because they use its members, and at GoalStep only its name
// was declared.
void GoalStep::Start() { _recorder.events.push_back("start " + StepData().name); }
void GoalStep::Accomplish() { _recorder.events.push_back("done " + StepData().name); }
bool GoalStep::Validate() { return _recorder.met; }

struct Fixture {
    Engine::Runtime runtime;
    Recorder* handler = nullptr;

    explicit Fixture(int stored, std::vector<Goal> goals = {{"a"}, {"b"}, {"c"}}) {
        // Holds back waking until the constructor ends, so the index and goals assigned below are
        // in place when the handler loads them. Woken inside AddComponent, it would find index 0
        // and no goals.
        Engine::Runtime::BuildScope scope(runtime);
        handler = &runtime.CreateObject("Progress").AddComponent<Recorder>();
        handler->stored = stored;
        handler->stepsData = std::move(goals);
    }
    void Frame() { runtime.Step(1.0f / 60.0f); }
};

TEST(GameProgress, TheLoadedStepStartsOnTheFirstFrameAndMovesOnOnlyWhenItValidates) {
    // Index 1 of goals a, b, c makes b current. The index is already loaded before a frame runs,
    // while building and starting b wait for that frame.
    Fixture f(1);
    EXPECT_EQ(f.handler->CurrentStep(), 1);
    EXPECT_TRUE(f.handler->events.empty()) << "nothing starts before the first frame";
    f.Frame();
    EXPECT_EQ(f.handler->events, (std::vector<std::string>{"built b", "start b"})) << "step 0 is never built";

    f.handler->Try();
    EXPECT_EQ(f.handler->events.size(), 2u) << "not validated: nothing changes";
    EXPECT_EQ(f.handler->CurrentStep(), 1);

    f.handler->met = true;
    f.handler->Try();
    // The order matters: b is finished and index 2 saved before c is built and started, so
    // progress is already stored when the next step begins.
    EXPECT_EQ(f.handler->events, (std::vector<std::string>{"built b", "start b", "done b", "save 2", "built c", "start c"}));
    // Finishes c and saves 3, one past the last index 2. That value means done, and loading it
    // later starts nothing, as the out-of-range test shows.
    f.handler->Try();
    EXPECT_EQ(f.handler->CurrentStep(), 3);
    EXPECT_EQ(f.handler->stored, 3) << "the last step saves the number of steps";
    EXPECT_EQ(f.handler->events.back(), "save 3") << "and starts nothing";
    const std::size_t before = f.handler->events.size();
    f.handler->Try();
    EXPECT_EQ(f.handler->events.size(), before) << "all done: further calls do nothing";
}

TEST(GameProgress, AStepObjectIsBuiltOncePerHandler) {
    Fixture f(0);
    f.Frame();
    // The flag is still false, so both calls validate step a and leave it current. They reuse the
    // object built in the first frame.
    f.handler->Try();
    f.handler->Try();
    EXPECT_EQ(std::count(f.handler->events.begin(), f.handler->events.end(), "built a"), 1);
}

TEST(GameProgress, IndexesAtOrPastTheEndStartNothingAndANegativeOneStartsAtTheFirst) {
    struct Case {
        int stored;
        int current;
        std::vector<std::string> events;
        bool logged;
    };
    // With three goals, 3 and 7 are both past the end and stay as they are, not cut to 3. A
    // negative index becomes 0 and is the one case that logs.
    const Case cases[] = {{3, 3, {}, false}, {7, 7, {}, false}, {-2, 0, {"built a", "start a"}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Engine::LogCapture log;
        // Built after the log capture, because loading a bad index may log before the first frame.
        Fixture f(c.stored);
        f.Frame();
        f.handler->met = true;
        // Skipped for -2, where step a is running and the flag is true: a try would finish it and
        // add events the case does not list.
        if (c.stored >= 3) f.handler->Try();
        EXPECT_EQ(f.handler->CurrentStep(), c.current);
        EXPECT_EQ(f.handler->events, c.events);
        EXPECT_EQ(log.Contains("is not a step"), c.logged);
    }
}

TEST(GameProgress, EmptyStepDataIsRaisedAndTheHandlerDoesNothing) {
    Engine::LogCapture log;
    Fixture f(0, {});
    // The message is there before any frame, so the missing data is noticed when the handler
    // wakes.
    EXPECT_EQ(log.Count("No step data found!"), 1);
    f.Frame();
    // Validation would succeed, so the empty event list shows that Try stops before it looks for a
    // step.
    f.handler->met = true;
    f.handler->Try();
    EXPECT_TRUE(f.handler->events.empty());
}

} // namespace

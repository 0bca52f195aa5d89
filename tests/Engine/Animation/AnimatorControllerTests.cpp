// Checking controller definitions (every fault is an error that names the controller and the
// cause), curves and clip time.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "Engine/Animation/AnimatorController.h"
#include "Engine/Animation/AnimatorHash.h"

using namespace Engine;

namespace {

using Mode = AnimatorConditionMode;
using Type = AnimatorParameterType;

// Returns a fresh definition by value, so a test can change its copy without touching another's.
// The tests below index straight into layers[0].transitions[0].conditions[0], so that one
// conditional transition has to stay.
AnimatorControllerDef Valid() {
    return {
        .name = "Unit",
        .parameters = {{.name = "run"}, {.name = "hp", .type = Type::Int}, {.name = "die", .type = Type::Trigger}},
        .layers = {{.name = "Base",
                    .states = {{.name = "Idle"}, {.name = "Run"}},
                    .transitions = {{.from = "Idle", .to = "Run", .conditions = {{Mode::If, "run"}}}}}},
    };
}

TEST(AnimatorController, ResolvesNamesAndOrdersAnyStateTransitionsFirst) {
    AnimatorControllerDef def = Valid();
    def.layers[0].defaultState = "Run";
    // Leaving out .from makes this an any-state transition. It is appended after Idle -> Run, yet
    // the controller must list it first, with -1 as its source index.
    def.layers[0].transitions.push_back({.to = "Idle", .conditions = {{Mode::If, "die"}}});
    AnimatorController c(def);
    const AnimatorController::Layer& layer = c.layers()[0];
    // Names become positions in the definition: Run is the second state, hence 1, and likewise hp
    // is the second parameter.
    EXPECT_EQ(layer.defaultState, 1);
    ASSERT_EQ(layer.transitions.size(), 2u);
    EXPECT_EQ(layer.transitions[0].from, -1);
    EXPECT_EQ(layer.transitions[1].from, 0);
    EXPECT_EQ(c.FindParameter(AnimatorNameHash("hp")), 1);
    // A state is found by the hash of its "Layer.State" path. An index past the last layer gives
    // -1 like an unknown state.
    EXPECT_EQ(c.FindState(0, AnimatorNameHash("Base.Run")), 1);
    EXPECT_EQ(c.FindState(1, AnimatorNameHash("Run")), -1);
    EXPECT_EQ(layer.states[0].length, 1.0f) << "a state without a clip lasts 1 s";
}

TEST(AnimatorController, RejectsFaultyDefinitionsWithAReason) {
    // The fault is a piece of the expected message, and spoil makes one change to a fresh valid
    // definition, so the cases can't influence each other.
    struct Case {
        const char* fault;
        std::function<void(AnimatorControllerDef&)> spoil;
    };
    // Each entry breaks one rule. The case without states clears the transitions too, so that none
    // is left naming a missing state. The two kind faults are opposites: an If condition on the
    // int hp, and a Greater condition on run.
    const Case cases[] = {
        {"it has no layers", [](auto& d) { d.layers.clear(); }},
        {"there are no states on layer 'Base'", [](auto& d) { d.layers[0].states.clear(); d.layers[0].transitions.clear(); }},
        {"parameter 'run' is declared twice", [](auto& d) { d.parameters.push_back({.name = "run", .type = Type::Float}); }},
        {"state 'Idle' is declared twice", [](auto& d) { d.layers[0].states.push_back({.name = "Idle"}); }},
        {"layer 'Base' is declared twice", [](auto& d) { d.layers.push_back(d.layers[0]); }},
        {"default state 'Walk' does not exist", [](auto& d) { d.layers[0].defaultState = "Walk"; }},
        {"target state 'Jump' does not exist", [](auto& d) { d.layers[0].transitions[0].to = "Jump"; }},
        {"parameter 'fly' does not exist in the transition Idle -> Run", [](auto& d) { d.layers[0].transitions[0].conditions[0].parameter = "fly"; }},
        {"the condition on 'hp' does not fit its kind", [](auto& d) { d.layers[0].transitions[0].conditions[0].parameter = "hp"; }},
        {"the condition on 'run' does not fit its kind", [](auto& d) { d.layers[0].transitions[0].conditions[0].mode = Mode::Greater; }},
        {"neither a condition nor an exit time", [](auto& d) { d.layers[0].transitions[0].conditions.clear(); }},
        {"the duration is negative", [](auto& d) { d.layers[0].transitions[0].duration = -1; }},
        {"the offset is not within 0..1", [](auto& d) { d.layers[0].transitions[0].offset = 2; }},
        {"the default weight on layer 'Base' is not within 0..1", [](auto& d) { d.layers[0].defaultWeight = 1.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        AnimatorControllerDef def = Valid();
        c.spoil(def);
        // The constructor must throw std::invalid_argument. Returning normally reaches
        // ADD_FAILURE, and another exception type is not caught here, so it fails the test as
        // well.
        try {
            AnimatorController controller(def);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            // The prefix and the cause are looked for separately, so the wording between them may
            // change without breaking the test.
            EXPECT_NE(std::string(e.what()).find("AnimatorController 'Unit': "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
}

TEST(AnimationCurve, InterpolatesBetweenSortedKeysAndHoldsOutside) {
    using I = AnimationCurve::Interpolation;
    struct Case {
        I interpolation;
        float time, value;
    };
    // The keys are deliberately out of order: the curve has to sort them by time before it can
    // interpolate.
    const std::vector<Keyframe> keys = {{1, 10}, {0, 0}, {2, 10}};
    // Between (0,0) and (1,10) at 0.25, linear gives 2.5, while smooth gives 10 * (3 * 0.0625 - 2
    // * 0.015625) = 1.5625. Step keeps the earlier key's value until the next key's time is
    // reached, so 0.99 gives 0 and 1 gives 10.
    for (Case c : {Case{I::Linear, -1, 0}, Case{I::Linear, 0.25f, 2.5f}, Case{I::Linear, 1.5f, 10}, Case{I::Linear, 9, 10},
                   Case{I::Smooth, 0.25f, 1.5625f}, Case{I::Smooth, 0.5f, 5}, Case{I::Step, 0.99f, 0}, Case{I::Step, 1, 10}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.interpolation) << " at " << c.time);
        EXPECT_NEAR(AnimationCurve(keys, c.interpolation).Evaluate(c.time), c.value, 1e-5f);
    }
    // A curve without keys evaluates to 0 instead of failing.
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
}

TEST(AnimationCurve, FindsTheSameKeysInShortAndLongCurves) {
    // Keys at equal times keep their order; at such a time the later one holds.
    for (int extra : {0, 10}) {
        std::vector<Keyframe> keys = {{0, 0}, {1, 5}, {1, 7}, {2, 9}};
        // The ten extra keys lie at times 3 to 12, beyond the times checked, so curves of 4 and 14
        // keys must give the same answers.
        for (int i = 0; i < extra; ++i) keys.push_back({3.0f + static_cast<float>(i), 9});
        SCOPED_TRACE(keys.size());
        AnimationCurve step(keys, AnimationCurve::Interpolation::Step), linear(keys);
        EXPECT_EQ(step.Evaluate(1.0f), 7.0f);
        EXPECT_EQ(step.Evaluate(0.999f), 0.0f);
        // The two keys at time 1 make a jump: the segment before it runs from 0 to 5, giving 2.5
        // at 0.5, and the one after it from 7 to 9, giving 8 at 1.5.
        EXPECT_NEAR(linear.Evaluate(0.5f), 2.5f, 1e-6f);
        EXPECT_NEAR(linear.Evaluate(1.5f), 8.0f, 1e-6f);
        EXPECT_TRUE(std::isnan(linear.Evaluate(std::nanf("")))) << "no key is found for no time";
        EXPECT_TRUE(std::isnan(step.Evaluate(std::nanf(""))));
    }
}

TEST(AnimationClip, WrapsOrHoldsTimeAndRejectsBadDefinitions) {
    auto loop = AnimationClip::Create({.name = "loop", .length = 2, .loop = true});
    auto once = AnimationClip::Create({.name = "once", .length = 2, .loop = false});
    // Looping takes 5.5 modulo 2, which is 1.5. Without looping the time is clamped to 0..2, so
    // 5.5 gives 2 and -1 gives 0.
    EXPECT_FLOAT_EQ(loop->ClipTime(5.5), 1.5f);
    EXPECT_FLOAT_EQ(once->ClipTime(5.5), 2.0f);
    EXPECT_FLOAT_EQ(once->ClipTime(-1), 0.0f);
    EXPECT_THROW(AnimationClip({.name = "zero", .length = 0}), std::invalid_argument);
    EXPECT_THROW(AnimationClip({.name = "nan", .length = NAN}), std::invalid_argument);
    EXPECT_THROW(AnimationClip({.name = "keyless", .length = 1, .curves = {{.path = "Body"}}}), std::invalid_argument);
}

TEST(AnimationClip, LoopingTimeIsExactlyTheRemainderOfTheLoops) {
    // The reference result: fmod keeps the sign of the time, so a negative remainder is moved up
    // by one length. For -1 and a length of 0.35 that is -0.3 + 0.35 = 0.05. Bits are compared
    // rather than values, which also tells -0.0 from 0.0.
    auto expected = [](double time, float length) {
        double wrapped = std::fmod(time, static_cast<double>(length));
        if (wrapped < 0.0) wrapped += length;
        return std::bit_cast<uint32_t>(static_cast<float>(wrapped));
    };
    for (float length : {0.35f, 0.4f, 1.2f, 1.3f, 2.0f, 1e-3f, 7.77f}) {
        SCOPED_TRACE(length);
        auto clip = AnimationClip::Create({.name = "loop", .length = length, .loop = true});
        std::vector<double> times = {0.0, -0.0, -1.0, -2.5 * length, 1e12, 1e300, INFINITY, NAN};
        double time = 0.0; // as a state's time grows, a frame at a time
        // Adding 1/60 repeatedly gathers rounding error as a running animation does, here over
        // about 333 seconds.
        for (int frame = 0; frame < 20000; ++frame) times.push_back(time += 1.0 / 60.0);
        for (double loops : {1.0, 2.0, 3.0, 1e3, 1e6, 536870911.0, 536870912.0}) {
            const double end = loops * static_cast<double>(length);
            // Around the end of a loop the remainder flips between almost the full length and
            // almost zero, so the neighbouring doubles on both sides are tested along with the end
            // itself.
            for (double t : {end, std::nextafter(end, 0.0), std::nextafter(end, INFINITY)}) times.push_back(t);
        }
        for (double t : times) {
            const uint32_t actual = std::bit_cast<uint32_t>(clip->ClipTime(t));
            // The remainder of NaN or infinity is NaN, which has many bit patterns, so these times
            // are checked with isnan instead of by bits.
            if (std::isnan(t) || std::isinf(t)) EXPECT_TRUE(std::isnan(clip->ClipTime(t)));
            else EXPECT_EQ(actual, expected(t, length)) << "at " << t;
        }
    }
}

} // namespace

// Indicators: segments lit for an amount out of a maximum (at 0, at the maximum, beyond it, and
// for a maximum of 0), animated entries, a scaled tower, and a series that shares out the amount.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Tessera/Scripts/Indicator/AnimatedSegmentIndicator.h"
#include "Tessera/Scripts/Indicator/IntScaleIndicator.h"
#include "Tessera/Scripts/Indicator/SerialIndicator.h"
#include "Tessera/Scripts/Indicator/SimpleSegmentIndicator.h"

namespace {

using namespace Tessera::Indicator;
using Tessera::ScriptedAnimation::IScriptedAnimation;
using Tessera::ScriptedAnimation::ScriptedAnimationPlayer;
using Engine::Vector3;

// Feeds value and maximum pairs to four kinds of indicator through SetValue and compares what is
// lit, scaled or passed on. The fixture fills an indicator's segment list inside a BuildScope, and
// Lit then counts the active segments whichever handle type the list holds. Drawn frames and
// forwarded values land in plain vectors, so the tests can check order and call count as well as
// the final state. Amounts below zero, past the maximum and at the limits of int run beside the
// ordinary ones.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// A segment's entry: records which segment drew which progress.
class PopIn : public IScriptedAnimation {
public:
    // The journal must outlive the animation, since only a reference to it is kept.
    PopIn(std::vector<std::pair<int, float>>& journal, int segment) : _journal(journal), _segment(segment) {}
    void AnimateFrame(float t) override { _journal.emplace_back(_segment, t); }

private:
    // Refers to the frames vector of the PopInIndicator that made this entry; clearing that vector
    // between phases leaves the reference valid.
    std::vector<std::pair<int, float>>& _journal;
    int _segment;
};

// Gives all its entries one shared journal, so frames holds the draws of different segments in
// their true order, while made shows whether entries are created again or reused.
class PopInIndicator : public AnimatedSegmentIndicator<PopIn> {
public:
    std::vector<std::pair<int, float>> frames; // (segment, progress) in the order drawn
    int made = 0;

protected:
    std::shared_ptr<PopIn> GetEnterAnimation(Engine::Transform&, int segmentIndex) override {
        ++made;
        return std::make_shared<PopIn>(frames, segmentIndex);
    }
};

// Records every value it is given.
class RecordingIndicator : public IntIndicatorBase {
public:
    // Appends rather than overwrites, so a repeated or missing SetValue call shows up in a
    // comparison.
    std::vector<std::pair<int, int>> values;
    void SetValue(int value, int max) override { values.emplace_back(value, max); }
};

// The plain indicator lists GameObject handles and the animated one lists player handles; this
// pair of overloads lets Lit read both.
Engine::GameObject& ObjectOf(const Engine::Handle<Engine::GameObject>& segment) { return *segment; }
Engine::GameObject& ObjectOf(const Engine::Handle<ScriptedAnimationPlayer>& segment) { return segment->gameObject(); }

class IndicatorTest : public testing::Test {
protected:
    Engine::Runtime runtime;

    // Any Indicator other than SimpleSegmentIndicator must hold a segments list that accepts
    // ScriptedAnimationPlayer handles.
    template <class Indicator>
    Indicator& MakeSegments(int count, bool startActive) {
        Engine::Runtime::BuildScope build(runtime); // the indicator wakes with its segments listed
        Engine::GameObject& go = runtime.CreateObject("indicator");
        Indicator& indicator = go.AddComponent<Indicator>();
        for (int i = 0; i < count; ++i) {
            Engine::GameObject& segment = runtime.CreateObject("segment " + std::to_string(i), &go.transform());
            segment.SetActive(startActive);
            // The choice has to be made at compile time: the two segments lists hold different
            // handle types, so the branch not taken would not compile for the other indicator.
            if constexpr (std::is_same_v<Indicator, SimpleSegmentIndicator>) indicator.segments.emplace_back(&segment);
            else indicator.segments.emplace_back(&segment.AddComponent<ScriptedAnimationPlayer>());
        }
        // The build scope closes on return, so the caller receives an indicator that has already
        // woken and made its entries.
        return indicator;
    }

    template <class Handles>
    static int Lit(const Handles& segments) {
        int lit = 0;
        // Each bool adds 0 or 1. Only the segment's own flag counts, not whether its parents are
        // active.
        for (const auto& segment : segments) lit += ObjectOf(segment).activeSelf();
        return lit;
    }
};

TEST_F(IndicatorTest, SegmentsLitForAnAmountOutOfAMaximum) {
    struct Case {
        int segments, value, max, lit;
    };
    // A started segment counts as lit: 3 of 10 on 4 segments is 1.2 and lights 2, while 3 of 10 on
    // 10 segments is exactly 3 and must not round up to 4. A maximum of 0 or less lights nothing.
    // With kIntMax, multiplying value by segment count in int would overflow.
    const Case cases[] = {
        {4, 1, 10, 1},  {4, 0, 10, 0},  {4, 10, 10, 4},     {4, 11, 10, 4},     {4, 3, 10, 2}, {4, 5, 0, 0},
        {4, -3, 10, 0}, {4, 5, -10, 0}, {4, kIntMax, 1, 4}, {4, kIntMin, 1, 0}, {10, 3, 10, 3}, {0, 5, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " of " + std::to_string(c.max) + " on " + std::to_string(c.segments));
        // New segments for each case, switched off, keep the previous case's count from leaking
        // into this one.
        auto& simple = MakeSegments<SimpleSegmentIndicator>(c.segments, false);
        simple.SetValue(c.value, c.max);
        EXPECT_EQ(Lit(simple.segments), c.lit);
        // CurrentValue reports the number of lit segments, not the amount passed in.
        EXPECT_EQ(simple.CurrentValue(), c.lit);
        auto& animated = MakeSegments<PopInIndicator>(c.segments, false);
        animated.SetValue(c.value, c.max);
        EXPECT_EQ(Lit(animated.segments), c.lit);
        EXPECT_EQ(animated.CurrentValue(), c.lit);
    }
}

TEST_F(IndicatorTest, AFirstValueThatLightsNothingLeavesTheSegmentsAsTheSceneSetThem) {
    auto& simple = MakeSegments<SimpleSegmentIndicator>(4, true);
    simple.SetValue(0, 10);
    EXPECT_EQ(Lit(simple.segments), 4);
    simple.SetValue(5, 10);
    // 4 × 5 / 10 = 2, and reaching that count also switches off the two surplus segments the scene
    // had left active.
    EXPECT_EQ(Lit(simple.segments), 2);
    // Two segments are lit by now, so dropping to nothing does switch them off, unlike the first
    // call.
    simple.SetValue(0, 0);
    EXPECT_EQ(Lit(simple.segments), 0);
}

TEST_F(IndicatorTest, AnimatedSegmentsEnterWithTheirAnimationGoingUpAndSwitchOffAtOnceGoingDown) {
    auto& indicator = MakeSegments<PopInIndicator>(4, false);
    indicator.animationLength = 0.5f;
    EXPECT_EQ(indicator.made, 4) << "one entry animation per segment, made when the indicator wakes";
    indicator.SetValue(1, 4);
    // Drops what segment 0 drew on entering, leaving the next comparison to segments 1 and 2.
    indicator.frames.clear();
    indicator.SetValue(3, 4);
    // Both entries draw progress 0 inside SetValue itself, before a frame has been stepped.
    EXPECT_EQ(indicator.frames, (std::vector<std::pair<int, float>>{{1, 0.0f}, {2, 0.0f}})) << "only the new segments enter";
    // Two steps of 0.25 s add up to exactly the animation length of 0.5 s, so the last draw is
    // segment 2 at progress 1.
    runtime.Step(0.25f);
    runtime.Step(0.25f);
    EXPECT_EQ(indicator.frames.back(), (std::pair<int, float>{2, 1.0f}));

    indicator.frames.clear();
    indicator.SetValue(1, 4);
    EXPECT_EQ(Lit(indicator.segments), 1);
    // Going from 3 lit to 1 draws nothing: there is no reversed entry on the way down.
    EXPECT_TRUE(indicator.frames.empty());

    indicator.SetValue(2, 4);
    EXPECT_EQ(indicator.frames, (std::vector<std::pair<int, float>>{{1, 0.0f}})) << "a segment entering again replays its entry";
    // The replay reuses the entry made on waking, so the count stays at 4.
    EXPECT_EQ(indicator.made, 4);
}

TEST_F(IndicatorTest, TheTowerScalesWithTheFractionShownAndStaysWithinEmptyAndFull) {
    Engine::GameObject& tower = runtime.CreateObject("tower");
    auto& indicator = runtime.CreateObject("indicator").AddComponent<IntScaleIndicator>();
    indicator.towerObject = &tower.transform();
    // Picks the axes that follow the fraction. An axis with 0 keeps scale 1, so 5 of 10 gives (1,
    // 0.5, 1).
    indicator.scaleVector = {0.0f, 1.0f, 0.0f};
    struct Case {
        int value, max;
        float height;
    };
    const Case cases[] = {{0, 10, 0.0f}, {5, 10, 0.5f}, {10, 10, 1.0f}, {15, 10, 1.0f}, {-5, 10, 0.0f}, {7, 0, 0.0f}, {kIntMax, 1, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " of " + std::to_string(c.max));
        indicator.SetValue(c.value, c.max);
        EXPECT_EQ(tower.transform().localScale(), (Vector3{1.0f, c.height, 1.0f}));
        EXPECT_EQ(indicator.currentValue(), c.height);
    }
}

TEST_F(IndicatorTest, ASeriesGivesEachIndicatorItsShareAndThePartOfTheValueInIt) {
    struct Case {
        int indicators, value, max;
        std::vector<std::pair<int, int>> given; // (value, max) per indicator
    };
    // Shares run between rounded boundaries, with ties going to the even number. For 10 over three
    // the boundaries 3, 7 and 10 give shares 3, 4 and 3, and a value of 5 fills the first and
    // leaves 2 for the second. kIntMax over two has its boundary at 1073741823.5, which becomes
    // 1073741824, and the last indicator takes the remainder. A maximum of 0 still reaches each
    // indicator, as 0 of 0.
    const Case cases[] = {
        {2, 4, 5, {{2, 2}, {2, 3}}},             // 2.5 rounds to 2
        {3, 5, 10, {{3, 3}, {2, 4}, {0, 3}}},     // boundaries 3, 7, 10
        {3, 12, 10, {{3, 3}, {4, 4}, {3, 3}}},    // beyond the maximum: all full
        {3, -4, 10, {{0, 3}, {0, 4}, {0, 3}}},
        {2, 3, 0, {{0, 0}, {0, 0}}},
        {2, kIntMin, kIntMax, {{0, 1073741824}, {0, 1073741823}}},
        {2, kIntMax, kIntMax, {{1073741824, 1073741824}, {1073741823, 1073741823}}}, // the last ends at the maximum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " of " + std::to_string(c.max) + " over " + std::to_string(c.indicators));
        auto& series = runtime.CreateObject("series").AddComponent<SerialIndicator>();
        std::vector<RecordingIndicator*> parts;
        for (int i = 0; i < c.indicators; ++i) {
            parts.push_back(&runtime.CreateObject("part").AddComponent<RecordingIndicator>());
            series.indicators.emplace_back(parts.back());
        }
        series.SetValue(c.value, c.max);
        // Comparing with a list of one pair also proves that each indicator was called exactly
        // once.
        for (std::size_t i = 0; i < parts.size(); ++i)
            EXPECT_EQ(parts[i]->values, (std::vector<std::pair<int, int>>{c.given[i]})) << "indicator " << i;
    }
    runtime.CreateObject("empty").AddComponent<SerialIndicator>().SetValue(3, 5); // no indicators: nothing
}

TEST_F(IndicatorTest, ASeriesMixesKinds) {
    auto& series = runtime.CreateObject("series").AddComponent<SerialIndicator>();
    auto& first = MakeSegments<SimpleSegmentIndicator>(2, false);
    Engine::GameObject& tower = runtime.CreateObject("tower");
    auto& second = runtime.CreateObject("scale").AddComponent<IntScaleIndicator>();
    second.towerObject = &tower.transform();
    second.scaleVector = {1.0f, 1.0f, 1.0f};
    series.indicators = {&first, &second};
    // The boundary lies at 5, so the first indicator gets 5 of 5 and lights both segments, and the
    // second gets 2 of 5 and scales to 0.4.
    series.SetValue(7, 10);
    EXPECT_EQ(Lit(first.segments), 2);
    EXPECT_EQ(tower.transform().localScale(), (Vector3{0.4f, 0.4f, 0.4f}));
    EXPECT_FALSE(series.UseDelayedUpdate());
}

} // namespace

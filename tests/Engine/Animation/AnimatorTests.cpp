// Animator parameters, state machines, Play, speed, layer weights and pose writing.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"

using namespace Engine;

namespace {

using Mode = AnimatorConditionMode;
using Type = AnimatorParameterType;

// With no curves the clip moves nothing but still gives its state a length and a looping rule,
// which is enough for tests of transitions alone.
AnimationClipRef Clip(std::string name, float length, bool loop, std::vector<AnimationBinding> curves = {}) {
    return AnimationClip::Create({.name = std::move(name), .length = length, .loop = loop, .curves = std::move(curves)});
}

// The curve runs straight from one value at time 0 to the other at the given length; equal values
// make a constant. An empty path means the animator's own object, and other paths name children
// below it.
AnimationBinding Curve(AnimatedProperty property, float from, float to, float length, std::string path = "") {
    return {std::move(path), property, AnimationCurve::Linear(0.0f, from, length, to)};
}

// A unit as the battle uses it: idle/run/die on layer 0, an attack layer driven by a trigger.
AnimatorControllerRef UnitController() {
    // Die has no way out, so a unit that enters it stays there. Strike leaves without a condition
    // once its exit time of 1.0, the end of the clip, is reached.
    return AnimatorController::Create({
        .name = "Unit",
        .parameters = {{.name = "run"}, {.name = "attack", .type = Type::Trigger}, {.name = "die", .type = Type::Trigger}},
        .layers = {
            {.name = "Base",
             .states = {{.name = "Idle", .clip = Clip("idle", 1.0f, true)},
                        {.name = "Run", .clip = Clip("run", 0.5f, true)},
                        {.name = "Die", .clip = Clip("die", 1.0f, false)}},
             .transitions = {{.to = "Die", .conditions = {{Mode::If, "die"}}},
                             {.from = "Idle", .to = "Run", .conditions = {{Mode::If, "run"}}},
                             {.from = "Run", .to = "Idle", .conditions = {{Mode::IfNot, "run"}}}}},
            {.name = "Attack",
             .states = {{.name = "Empty"}, {.name = "Strike", .clip = Clip("strike", 0.5f, false)}},
             .transitions = {{.from = "Empty", .to = "Strike", .conditions = {{Mode::If, "attack"}}},
                             {.from = "Strike", .to = "Empty", .exitTime = 1.0f}}},
        },
    });
}

// One object with one animator in a runtime of its own. Members are initialised in the order
// declared, so the runtime must come before the object and the object before the animator that is
// added to it.
struct Fixture {
    Runtime runtime;
    GameObject& object = runtime.CreateObject("unit");
    Animator& animator;
    explicit Fixture(AnimatorControllerRef controller)
        : animator(object.AddComponent<Animator>(std::move(controller))) {}
    // The time is split into separate frames because transitions are taken frame by frame; one
    // long step would not test the same sequence.
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Step(dt);
    }
    // Gives the layer's current state. The target of a running cross-fade is read through
    // GetNextAnimatorStateInfo instead.
    std::string State(int layer = 0) const { return animator.GetCurrentAnimatorStateInfo(layer).name; }
};

TEST(Animator, ParametersOfEveryKindReadBackByNameAndByHash) {
    Fixture f(AnimatorController::Create({
        .parameters = {{.name = "flag", .type = Type::Bool, .defaultBool = true},
                       {.name = "count", .type = Type::Int, .defaultInt = 3},
                       {.name = "blend", .type = Type::Float, .defaultFloat = 0.5f},
                       {.name = "fire", .type = Type::Trigger}},
        .layers = {{.name = "Base", .states = {{.name = "Idle"}}}},
    }));
    Animator& a = f.animator;
    EXPECT_TRUE(a.GetBool("flag"));
    EXPECT_EQ(a.GetInteger("count"), 3);
    EXPECT_EQ(a.GetFloat("blend"), 0.5f);
    EXPECT_FALSE(a.IsTriggerSet("fire"));

    // Each value is written through one kind of key and read through the other, so a name and its
    // hash must reach the same parameter.
    a.SetBool(Animator::StringToHash("flag"), false);
    a.SetInteger("count", -7);
    a.SetFloat(Animator::StringToHash("blend"), 2.25f);
    a.SetTrigger(Animator::StringToHash("fire"));
    EXPECT_FALSE(a.GetBool("flag"));
    EXPECT_EQ(a.GetInteger(Animator::StringToHash("count")), -7);
    EXPECT_EQ(a.GetFloat("blend"), 2.25f);
    EXPECT_TRUE(a.IsTriggerSet("fire"));
    a.ResetTrigger("fire");
    EXPECT_FALSE(a.IsTriggerSet("fire"));

    // From here on the calls are wrong on purpose. They must change nothing and log a warning
    // instead of throwing.
    LogCapture log;
    a.SetBool("missing", true);
    EXPECT_FALSE(a.GetBool("missing"));
    a.SetFloat("count", 1.0f); // an int, not a float
    a.SetBool(12345, true);
    EXPECT_EQ(a.GetInteger("count"), -7);
    // The four are both calls on "missing", with the read falling back to false, then the
    // mismatched SetFloat and the unknown hash. The valid read of count adds none.
    ASSERT_EQ(log.lines().size(), 4u) << "one warning per call";
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains("parameter 'missing' does not exist"));
    EXPECT_TRUE(log.Contains("parameter 'count' is an int, not a float"));
    EXPECT_TRUE(log.Contains("parameter hash 12345 does not exist"));
}

TEST(Animator, HashesOfNamesAreStableAndStateInfoAnswersToNameAndPath) {
    EXPECT_EQ(Animator::StringToHash("Show"), Animator::StringToHash(std::string("Sh") + "ow"));
    EXPECT_NE(Animator::StringToHash("Show"), Animator::StringToHash("show"));
    static_assert(Animator::StringToHash("run") != Animator::StringToHash("Run"), "usable in constant expressions");

    Fixture f(UnitController());
    // No frame has run yet: the animator is in its default state, here the first one declared, as
    // soon as it is added.
    AnimatorStateInfo info = f.animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.nameHash, Animator::StringToHash("Idle"));
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base.Idle"));
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_TRUE(info.IsName("Base.Idle"));
    EXPECT_FALSE(info.IsName("Run"));
    EXPECT_TRUE(f.animator.HasState(1, Animator::StringToHash("Strike")));
    // The lookup is per layer: Strike belongs to the Attack layer, so layer 0 does not have it.
    EXPECT_FALSE(f.animator.HasState(0, Animator::StringToHash("Strike")));
    EXPECT_EQ(f.animator.GetLayerIndex("Attack"), 1);
}

TEST(Animator, TriggerFiresItsTransitionOnceAndIsConsumed) {
    Fixture f(UnitController());
    f.animator.SetTrigger("attack");
    // A trigger only marks the parameter; the transition happens in the next frame, which also
    // clears the mark.
    f.Step(0.1f);
    EXPECT_EQ(f.State(1), "Strike");
    EXPECT_FALSE(f.animator.IsTriggerSet("attack")) << "consumed by the transition it fired";
    // Strike began at time 0 in the frame that took the transition, so five frames of 0.1 s fill
    // its 0.5 s, and by the sixth the exit time has been crossed.
    f.Step(0.1f, 6); // the strike (0.5 s) ends and the layer returns by exit time
    EXPECT_EQ(f.State(1), "Empty");
    f.Step(0.1f, 10);
    EXPECT_EQ(f.State(1), "Empty") << "no second strike without a second trigger";

    f.animator.SetTrigger("die");
    f.Step(0.1f);
    EXPECT_EQ(f.State(0), "Die");
    f.Step(0.1f, 3);
    // Die is already playing here. Its first frame left it at time 0, so the three frames since
    // and the one below make 0.4 of a 1 s clip; a restart would bring the time back to 0.
    f.animator.SetTrigger("die");
    f.Step(0.1f);
    EXPECT_EQ(f.State(0), "Die");
    EXPECT_NEAR(f.animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-4f)
        << "an any-state transition does not restart its own target";
    EXPECT_TRUE(f.animator.IsTriggerSet("die")) << "a trigger no transition takes stays set";
}

TEST(Animator, BoolSwitchOpensAndClosesAPopup) {
    const float t = 0.25f;
    // Hidden is a flat curve at scale 0, so the popup is invisible from its first frame. After a
    // close the machine rests in Close and opens again from there, never returning to Hidden.
    Fixture f(AnimatorController::Create({
        .name = "Popup",
        .parameters = {{.name = "Show"}},
        .layers = {{.name = "Base",
                    .states = {{.name = "Hidden", .clip = Clip("hidden", t, false, {Curve(AnimatedProperty::LocalScaleX, 0, 0, t)})},
                               {.name = "Open", .clip = Clip("open", t, false, {Curve(AnimatedProperty::LocalScaleX, 0, 1, t)})},
                               {.name = "Close", .clip = Clip("close", t, false, {Curve(AnimatedProperty::LocalScaleX, 1, 0, t)})}},
                    .transitions = {{.from = "Hidden", .to = "Open", .conditions = {{Mode::If, "Show"}}},
                                    {.from = "Open", .to = "Close", .conditions = {{Mode::IfNot, "Show"}}},
                                    {.from = "Close", .to = "Open", .conditions = {{Mode::If, "Show"}}}}}},
    }));
    Transform& tr = f.object.transform();
    f.Step(0.05f);
    EXPECT_EQ(tr.localScale().x, 0.0f);
    EXPECT_EQ(tr.localScale().y, 1.0f) << "axes no clip drives stay as they are";

    f.animator.SetBool(Animator::StringToHash("Show"), true);
    // This frame only takes the transition and leaves Open at time 0.
    f.Step(0.05f);
    EXPECT_EQ(f.State(), "Open");
    // Two frames bring Open to 0.1 s of its 0.25 s, so the scale is 0.1 / 0.25 = 0.4.
    f.Step(0.05f, 2);
    EXPECT_NEAR(tr.localScale().x, 0.4f, 1e-4f) << "halfway through opening";
    // Half a second more is well past the end of the clip. It does not loop, so its last value
    // stays, which is what keeps the popup open.
    f.Step(0.05f, 10);
    EXPECT_EQ(tr.localScale().x, 1.0f) << "held open at the end of the clip";

    f.animator.SetBool("Show", false);
    // One frame enters Close and the others run past its 0.25 s, so the scale stops at exactly 0,
    // and the state stays Close since only Show leads out of it.
    f.Step(0.05f, 10);
    EXPECT_EQ(f.State(), "Close");
    EXPECT_EQ(tr.localScale().x, 0.0f);
    f.animator.SetBool("Show", true);
    f.Step(0.05f, 10);
    EXPECT_EQ(f.State(), "Open");
    EXPECT_EQ(tr.localScale().x, 1.0f);
}

TEST(Animator, NumberConditionsAndExitTimesChooseTransitions) {
    // Threshold and value are floats for both parameter types; for an int parameter the value is
    // converted when it is set.
    struct Case {
        const char* name;
        Mode mode;
        Type type;
        float threshold;
        float value;
        bool fires;
    };
    // The cases that must not fire have a value equal to the threshold, which pins Greater and
    // Less down as strict comparisons.
    const Case cases[] = {
        {"int greater", Mode::Greater, Type::Int, 2, 3, true},   {"int not greater", Mode::Greater, Type::Int, 3, 3, false},
        {"int equals", Mode::Equals, Type::Int, 4, 4, true},     {"int not equal", Mode::NotEqual, Type::Int, 4, 4, false},
        {"float less", Mode::Less, Type::Float, 0.5f, 0.25f, true}, {"float not less", Mode::Less, Type::Float, 0.5f, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(AnimatorController::Create({
            .parameters = {{.name = "p", .type = c.type}},
            .layers = {{.name = "Base", .states = {{.name = "A"}, {.name = "B"}},
                        .transitions = {{.from = "A", .to = "B", .conditions = {{c.mode, "p", c.threshold}}}}}},
        }));
        // The setter has to match the declared type: a mismatched one only logs a warning and
        // leaves the value as it was, so the condition would be tested against the default.
        if (c.type == Type::Int) f.animator.SetInteger("p", static_cast<int>(c.value));
        else f.animator.SetFloat("p", c.value);
        // One frame is enough, since the transition has no exit time to wait for.
        f.Step(0.1f);
        EXPECT_EQ(f.State(), c.fires ? "B" : "A");
    }

    // A looping state leaves at the crossing of its exit time, in whichever loop the
    // condition first holds there.
    Fixture f(AnimatorController::Create({
        .parameters = {{.name = "go"}},
        .layers = {{.name = "Base", .states = {{.name = "Loop", .clip = Clip("loop", 1.0f, true)}, {.name = "Next"}},
                    .transitions = {{.from = "Loop", .to = "Next", .conditions = {{Mode::If, "go"}}, .exitTime = 0.5f}}}},
    }));
    // Steps of 0.125 are exact in binary, so the state's time lands precisely on 0.25, 0.5 and 1.5
    // and the checks need no tolerance.
    f.Step(0.125f, 2);
    f.animator.SetBool("go", true); // at 0.25: waits for 0.5
    f.Step(0.125f);
    EXPECT_EQ(f.State(), "Loop");
    f.Step(0.125f);
    EXPECT_EQ(f.State(), "Next");

    // A controller holds the definition, while each animator has its own state and time, so the
    // same one can serve a second fixture that starts from the beginning.
    Fixture late(f.animator.controller());
    late.Step(0.125f, 5);              // past 0.5 of the first loop
    late.animator.SetBool("go", true);
    late.Step(0.125f, 6);              // 1.375: still waiting for 1.5
    EXPECT_EQ(late.State(), "Loop");
    // This frame reaches 1.5, the 0.5 mark of the second loop. The condition came at 0.625, after
    // the first crossing, so having passed the exit time once is not enough.
    late.Step(0.125f);
    EXPECT_EQ(late.State(), "Next");
}

TEST(Animator, CrossFadeBlendsBothStatesOverItsDuration) {
    Fixture f(AnimatorController::Create({
        .parameters = {{.name = "run"}},
        .layers = {{.name = "Base",
                    .states = {{.name = "Idle", .clip = Clip("idle", 1, true, {Curve(AnimatedProperty::LocalPositionY, 0, 0, 1)})},
                               {.name = "Run", .clip = Clip("run", 1, true, {Curve(AnimatedProperty::LocalPositionY, 2, 2, 1)})}},
                    .transitions = {{.from = "Idle", .to = "Run", .conditions = {{Mode::If, "run"}}, .duration = 0.4f}}}},
    }));
    f.animator.SetBool("run", true);
    // The frame that takes the transition starts the fade at nothing: both states are active, but
    // Run does not yet contribute.
    f.Step(0.1f); // transition taken
    EXPECT_TRUE(f.animator.IsInTransition(0));
    EXPECT_EQ(f.animator.GetNextAnimatorStateInfo(0).name, "Run");
    // Now 0.1 of the 0.4 duration has passed, so Run weighs 0.25, and the height is 0.75 * 0 +
    // 0.25 * 2 = 0.5.
    f.Step(0.1f);
    EXPECT_NEAR(f.object.transform().localPosition().y, 0.5f, 1e-4f) << "a quarter of the way";
    // Four more frames take the fade to 0.5, past its duration. Idle is dropped and Run alone sets
    // the height, exactly 2.
    f.Step(0.1f, 4);
    EXPECT_FALSE(f.animator.IsInTransition(0));
    EXPECT_EQ(f.State(), "Run");
    EXPECT_EQ(f.object.transform().localPosition().y, 2.0f);
}

TEST(Animator, PlayStartsAStateAtANormalisedTime) {
    Fixture f(AnimatorController::Create({
        .layers = {{.name = "Base",
                    .states = {{.name = "Idle", .clip = Clip("idle", 2, true, {Curve(AnimatedProperty::LocalPositionX, 0, 10, 2)})},
                               {.name = "Other", .clip = Clip("other", 1, false)}}}},
    }));
    // Play acts immediately, unlike a parameter, which waits for the next frame; the state can be
    // read back before a step.
    f.animator.Play("Idle", 0, 0.5f);
    EXPECT_FLOAT_EQ(f.animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f) << "at once";
    // 0.2 s of a 2 s clip is 0.1 in normalised time, so 0.5 becomes 0.6, and the position curve
    // from 0 to 10 gives 6.
    f.Step(0.2f);
    EXPECT_NEAR(f.animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-5f);
    EXPECT_NEAR(f.object.transform().localPosition().x, 6.0f, 1e-4f);

    f.animator.Play("Idle"); // already there: keeps its time
    EXPECT_NEAR(f.animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-5f);
    f.animator.Play("Other");
    EXPECT_EQ(f.State(), "Other");
    EXPECT_EQ(f.animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f) << "another state starts at 0";
    // Six frames add 1.5 s to a 1 s clip. A state started by Play advances in its first frame,
    // whereas one entered by a transition spends that frame at time 0. The normalised time is not
    // clamped even though the clip doesn't loop.
    f.Step(0.25f, 6);
    EXPECT_FLOAT_EQ(f.animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f) << "counts on past the end";

    // An unknown state and a layer that does not exist each log one line and leave the current
    // state playing.
    LogCapture log;
    f.animator.Play("Nowhere");
    f.animator.Play("Idle", 3);
    EXPECT_EQ(f.State(), "Other");
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(Animator, SpeedZeroHoldsTimeAndTransformWhereTheyAre) {
    // A wheel: rotation z over two seconds, looping.
    Fixture f(AnimatorController::Create({
        .layers = {{.name = "Base",
                    .states = {{.name = "Turn", .clip = Clip("turn", 2, true, {Curve(AnimatedProperty::LocalEulerZ, 0, 360, 2)})}}}},
    }));
    Transform& wheel = f.object.transform();
    // Half a second of a 2 s turn is a quarter of 360 degrees, hence 90.
    f.Step(0.25f, 2);
    EXPECT_NEAR(wheel.localEulerAngles().z, 90.0f, 1e-3f);
    f.animator.SetSpeed(0.0f);
    f.Step(0.25f, 4);
    EXPECT_NEAR(wheel.localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_NEAR(f.animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-6f);
    f.animator.SetSpeed(1.5f);
    // The clip time goes from 0.5 to 1.25 s, and 1.25 / 2 * 360 = 225 degrees.
    f.Step(0.25f, 2); // 0.75 s of clip time
    EXPECT_NEAR(wheel.localEulerAngles().z, 225.0f, 1e-3f);
    f.animator.SetSpeed(1.0f);
    // At 2.25 s the pose uses the wrapped time of 0.25 s, giving 45 degrees, but the normalised
    // time keeps the finished loop: 2.25 / 2 = 1.125.
    f.Step(0.25f, 4); // 2.25 s: the loop wrapped
    EXPECT_NEAR(wheel.localEulerAngles().z, 45.0f, 1e-3f);
    EXPECT_NEAR(f.animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.125f, 1e-5f);
}

TEST(Animator, HigherLayersBlendOverLayerZeroByWeight) {
    // Both layers drive x, but only the upper one drives z and neither drives y, so one pose shows
    // blending over layer 0, blending over the object's own value, and an axis left alone.
    auto controller = AnimatorController::Create({
        .layers = {{.name = "Base", .defaultWeight = 0.0f,
                    .states = {{.name = "Low", .clip = Clip("low", 1, true, {Curve(AnimatedProperty::LocalPositionX, 0, 0, 1)})}}},
                   {.name = "Upper", .defaultWeight = 0.0f,
                    .states = {{.name = "High", .clip = Clip("high", 1, true, {Curve(AnimatedProperty::LocalPositionX, 10, 10, 1),
                                                                              Curve(AnimatedProperty::LocalPositionZ, 4, 4, 1)})}}}},
    });
    struct Case {
        float weight;
        float x, z;
    };
    // At weight 0.25, x is 0.25 * 10 over layer 0's 0, which is 2.5, and z moves a quarter of the
    // way from 7 to 4, which is 6.25. A weight of 3 is clamped to 1 and gives the upper layer's
    // values.
    for (Case c : {Case{0.0f, 0, 7}, Case{0.25f, 2.5f, 6.25f}, Case{1.0f, 10, 4}, Case{3.0f, 10, 4}}) {
        SCOPED_TRACE(c.weight);
        Fixture f(controller);
        // The starting x of 5 differs from what either layer writes, so an x that layer 0 failed
        // to set would show up.
        f.object.transform().SetLocalPosition({5, 1, 7});
        f.animator.SetLayerWeight(1, c.weight);
        EXPECT_EQ(f.animator.GetLayerWeight(1), std::min(c.weight, 1.0f));
        f.Step(0.1f);
        Vector3 p = f.object.transform().localPosition();
        EXPECT_NEAR(p.x, c.x, 1e-4f) << "layer 0 applies fully though its weight is 0";
        EXPECT_EQ(p.y, 1.0f);
        EXPECT_NEAR(p.z, c.z, 1e-4f) << "over the value it had where layer 0 does not animate";
    }
}

TEST(Animator, EvaluatesAfterUpdateOnChildPathsAndOnlyWhileActive) {
    // The curve for "Missing/Part" has no object to drive; it must be skipped without keeping the
    // other curves of the clip from being applied.
    auto controller = AnimatorController::Create({
        .layers = {{.name = "Base",
                    .states = {{.name = "Bob", .clip = Clip("bob", 1, true,
                                                            {Curve(AnimatedProperty::LocalPositionY, 0, 1, 1, "Body"),
                                                             Curve(AnimatedProperty::LocalPositionY, 0, 1, 1, "Missing/Part"),
                                                             {"Body/Flag", AnimatedProperty::Active,
                                                              AnimationCurve({{0, 0}, {0.5f, 1}}, AnimationCurve::Interpolation::Step)}})}}}},
    });
    // Reads the same height in both phases of a frame. The initial -1 lies outside the curve's
    // range of 0 to 1, so a callback that never ran can't pass for a reading.
    struct Probe : Behaviour {
        Transform* body = nullptr;
        float seenInUpdate = -1, seenInLate = -1;
        void Update() override { seenInUpdate = body->localPosition().y; }
        void LateUpdate() override { seenInLate = body->localPosition().y; }
    };
    Runtime runtime;
    GameObject& root = runtime.CreateObject("unit");
    GameObject& body = runtime.CreateObject("Body", &root.transform());
    GameObject& flag = runtime.CreateObject("Flag", &body.transform());
    Animator& animator = root.AddComponent<Animator>(controller);
    Probe& probe = root.AddComponent<Probe>();
    probe.body = &body.transform();

    // Update runs before the animator and still sees the resting height of 0; LateUpdate runs
    // after it and sees the new pose.
    runtime.Step(0.25f);
    EXPECT_EQ(probe.seenInUpdate, 0.0f);
    EXPECT_NEAR(probe.seenInLate, 0.25f, 1e-5f) << "the pose of this frame is there for LateUpdate";
    EXPECT_FALSE(flag.activeSelf());
    // The animation reaches 0.5, the time of the second step key, so the flag goes from inactive
    // to active in this frame.
    runtime.Step(0.25f);
    EXPECT_TRUE(flag.activeSelf()) << "the active curve switched the child on at 0.5";

    animator.SetEnabled(false);
    runtime.Step(0.25f);
    EXPECT_NEAR(body.transform().localPosition().y, 0.5f, 1e-5f);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f) << "a disabled animator holds";
    animator.SetEnabled(true);
    // The time goes on from the held 0.5 to 0.75. Had the disabled frame counted, the height would
    // have wrapped to 0 here.
    runtime.Step(0.25f);
    EXPECT_NEAR(body.transform().localPosition().y, 0.75f, 1e-5f);
}

TEST(Animator, APathIsFoundAgainOnceItsObjectIsDestroyed) {
    auto controller = AnimatorController::Create({
        .layers = {{.name = "Base",
                    .states = {{.name = "Sway", .clip = Clip("sway", 1, true,
                                                             {Curve(AnimatedProperty::LocalPositionY, 0, 1, 1, "Body"),
                                                              Curve(AnimatedProperty::LocalEulerZ, 0, 90, 1, "Body")})}}}},
    });
    Runtime runtime;
    GameObject& root = runtime.CreateObject("unit");
    // A pointer rather than a reference, because it is aimed at a new object in each pass of the
    // loop below.
    GameObject* body = &runtime.CreateObject("Body", &root.transform());
    root.AddComponent<Animator>(controller);
    runtime.Step(0.25f);
    EXPECT_NEAR(body->transform().localPosition().y, 0.25f, 1e-5f);

    for (float x : {0.0f, 30.0f}) { // once while the path finds nothing, once for a new object
        SCOPED_TRACE(x);
        // The object lives until the end of the next frame. After that the pointer must not be
        // used until it is assigned again.
        Destroy(*body);
        runtime.Step(0.25f); // destroyed at the end of this frame
        runtime.Step(0.25f); // no object by that name now
        body = &runtime.CreateObject("Body", &root.transform());
        // The clip drives only the z angle, so x has to come from the new object's own rotation.
        // The second pass uses 30 degrees, which would be lost if the rest rotation of the
        // previous object were reused.
        body->transform().SetLocalRotation(Quaternion::Euler(x, 0, 0));
        // The animator's time runs on while the object is gone. In the first pass it goes 0.25,
        // 0.5, 0.75 and now 1.0, which wraps to 0, so height and z angle are both 0. The next
        // frame is at 0.25, and 0.25 * 90 = 22.5 degrees. The second pass ends up at the same
        // points one loop later.
        runtime.Step(0.25f);
        Vector3 euler = body->transform().localEulerAngles();
        EXPECT_NEAR(body->transform().localPosition().y, 0.0f, 1e-5f) << "the new object is animated";
        EXPECT_NEAR(euler.x, x, 1e-3f) << "and keeps its own rest rotation";
        EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
        runtime.Step(0.25f);
        EXPECT_NEAR(body->transform().localEulerAngles().z, 22.5f, 1e-3f);
    }
}

TEST(Animator, WritesOnlyWhatTheStatesAndLayersPlayingNowAnimate) {
    // Each of the two base states and the upper layer drives a different object, so a write from
    // one that should be silent shows on an object nothing else moves.
    auto controller = AnimatorController::Create({
        .layers = {{.name = "Base",
                    .states = {{.name = "Lean", .clip = Clip("lean", 1, true, {Curve(AnimatedProperty::LocalPositionX, 0, 1, 1, "Body")})},
                               {.name = "Reach", .clip = Clip("reach", 1, true, {Curve(AnimatedProperty::LocalPositionX, 0, 1, 1, "Arm")})}}},
                   {.name = "Wave",
                    .states = {{.name = "Wave", .clip = Clip("wave", 1, true, {Curve(AnimatedProperty::LocalPositionZ, 4, 4, 1, "Arm/Hand")})}}}},
    });
    Runtime runtime;
    GameObject& root = runtime.CreateObject("unit");
    Transform& body = runtime.CreateObject("Body", &root.transform()).transform();
    Transform& arm = runtime.CreateObject("Arm", &root.transform()).transform();
    Transform& hand = runtime.CreateObject("Hand", &arm).transform();
    Animator& animator = root.AddComponent<Animator>(controller);
    runtime.Step(0.25f);
    EXPECT_NEAR(body.localPosition().x, 0.25f, 1e-5f);
    EXPECT_EQ(arm.localPosition(), Vector3{});

    animator.Play("Reach");
    // Reach starts from 0, so the arm is at 0.25 after this frame. The body keeps the last value
    // Lean gave it; it is not put back to its rest position.
    runtime.Step(0.25f);
    EXPECT_NEAR(body.localPosition().x, 0.25f, 1e-5f) << "a state no longer playing leaves its paths alone";
    EXPECT_NEAR(arm.localPosition().x, 0.25f, 1e-5f);

    animator.SetLayerWeight(1, 0.5f);
    // The hand rests at 0, so half of the curve's constant 4 gives 2.
    runtime.Step(0.25f);
    EXPECT_NEAR(hand.localPosition().z, 2.0f, 1e-5f) << "a layer given weight joins";
    animator.SetLayerWeight(1, 0.0f);
    // The hand is moved by hand while the layer has no weight. The -1 survives only if the layer
    // writes nothing at all, neither its own value nor an older one it had blended over.
    hand.SetLocalPosition({0, 0, -1});
    runtime.Step(0.25f);
    EXPECT_EQ(hand.localPosition().z, -1.0f) << "and leaves again without it";
    // Reach has run for three frames of 0.25 s since Play; changing the upper layer's weight did
    // not disturb the time of layer 0.
    EXPECT_NEAR(arm.localPosition().x, 0.75f, 1e-5f);
}

} // namespace

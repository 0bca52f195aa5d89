// Lifecycle order of components: creation, start, per-frame calls, enable/disable, destruction.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"

using namespace Engine;

namespace {

using Journal = std::vector<std::string>;

// Writes every hook it receives into a shared journal as "<id>.<hook>".
class Probe : public Behaviour {
public:
    // The journal is kept by reference and must outlive the component. The tests declare it before
    // the Runtime, so it is destroyed after it and hooks run during tear-down still have somewhere
    // to write.
    Probe(Journal& journal, std::string id, int order = 0) : _journal(journal), _id(std::move(id)), _order(order) {}
    // Lower values run first: a probe with -1000 wakes and updates ahead of those with the default
    // 0.
    int ExecutionOrder() const override { return _order; }
    // Has to be set before Awake runs. That works while a scene is being built, where waking is
    // held back, but not after a plain AddComponent on an active object, which wakes the component
    // before it returns.
    bool throwInAwake = false;
    // Counts across the whole test, so it still holds the total after a journal has been cleared.
    int updates = 0;

protected:
    void Awake() override {
        // Noted before the throw, so that the journal shows the hook was entered even when it
        // fails.
        Note("Awake");
        if (throwInAwake) throw std::runtime_error("broken " + _id);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // The tests filter entries by the ".<hook>" ending, so the dot is part of the format.
    void Note(const char* hook) { _journal.push_back(_id + "." + hook); }
    Journal& _journal;
    std::string _id;
    int _order;
};

constexpr float kFrame = 1.0f / 60.0f;

// Building and waking are separate steps: the builder creates all objects first, then the
// components wake sorted by execution order, with ties settled by hierarchy. "early" is made last
// but has -1000 and comes first; "a" and "child" share 0, so the parent precedes its child.
TEST(Lifecycle, SceneBuildWakesByExecutionOrderThenHierarchy) {
    Journal journal;
    Runtime runtime;
    runtime.RegisterScene(0, "test", [&](Scene& scene) {
        GameObject& a = scene.CreateObject("a");
        a.AddComponent<Probe>(journal, "a");
        GameObject& child = GameObject::Create("child", &a.transform());
        child.AddComponent<Probe>(journal, "child");
        GameObject& b = scene.CreateObject("b");
        b.AddComponent<Probe>(journal, "early", -1000);
        // Nothing wakes while the scene is being built.
        EXPECT_TRUE(journal.empty());
    });
    // Called outside a frame, so the scene is built and awake when this returns. No Step is needed
    // before looking at the journal.
    runtime.LoadScene(0);
    EXPECT_EQ(journal, (Journal{"early.Awake", "early.OnEnable", "a.Awake", "a.OnEnable", "child.Awake", "child.OnEnable"}));

    journal.clear();
    runtime.Step(kFrame);
    // Each phase finishes for all components before the next one begins, so an Update may rely on
    // every Start of this scene having run.
    EXPECT_EQ(journal, (Journal{"early.Start", "a.Start", "child.Start", "early.Update", "a.Update", "child.Update",
                                "early.LateUpdate", "a.LateUpdate", "child.LateUpdate"}));

    journal.clear();
    runtime.Step(kFrame);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.Start"), 0) << "Start runs once";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.Update"), 1);
}

// Awake and OnEnable run inside the AddComponent call, but the new component takes no part in the
// frame already under way. Its Start, Update and LateUpdate all come in the second Step.
TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    Journal journal;
    Runtime runtime;
    struct Spawner : Behaviour {
        Journal* journal = nullptr;
        void Update() override {
            // Limited to frame 1, or the second Step would add another probe and its entries would
            // mix with the first one's.
            if (Time::frameCount() == 1) gameObject().AddComponent<Probe>(*journal, "late");
        }
    };
    // The pointer is filled in after AddComponent returns, which is early enough because Update
    // first runs in the Step below.
    runtime.CreateObject("spawner").AddComponent<Spawner>().journal = &journal;
    runtime.Step(kFrame);
    EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable"})) << "awake at once, no frame calls before Start";
    runtime.Step(kFrame);
    EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"}));
}

// A component added below an inactive parent stays asleep, even though its own object is set
// active. Activating the parent wakes it at once, without waiting for a frame.
TEST(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    Journal journal;
    Runtime runtime;
    GameObject& parent = runtime.CreateObject("parent");
    GameObject& child = runtime.CreateObject("child", &parent.transform());
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy()) << "an inactive parent deactivates its subtree";
    EXPECT_TRUE(child.activeSelf());
    child.AddComponent<Probe>(journal, "p");
    runtime.Step(kFrame);
    EXPECT_TRUE(journal.empty());

    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"p.Awake", "p.OnEnable"}));
    runtime.Step(kFrame);
    parent.SetActive(false);
    runtime.Step(kFrame);
    parent.SetActive(true);
    // Awake and Start appear once although the object was activated twice. The step spent inactive
    // leaves no entry, and the second activation adds just OnEnable.
    EXPECT_EQ(journal, (Journal{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate", "p.OnDisable", "p.OnEnable"}));
}

// Disabling before the first frame holds Start back, though Awake and OnEnable have already run.
// Once enabled, the component gets its Start and first Update in the same Step, hence one update.
TEST(Lifecycle, DisabledComponentSkipsFrameCallsAndStartsWhenEnabled) {
    Journal journal;
    Runtime runtime;
    Probe& p = runtime.CreateObject("o").AddComponent<Probe>(journal, "p");
    p.SetEnabled(false);
    runtime.Step(kFrame);
    EXPECT_EQ(journal, (Journal{"p.Awake", "p.OnEnable", "p.OnDisable"}));
    EXPECT_FALSE(p.isStarted());
    p.SetEnabled(true);
    runtime.Step(kFrame);
    EXPECT_TRUE(p.isStarted());
    EXPECT_EQ(p.updates, 1);
}

// The per-frame calls of a journal, in order ("<id>.Update", "<id>.LateUpdate").
Journal FrameCalls(const Journal& journal) {
    Journal calls;
    // Both endings are needed: "a.LateUpdate" does not end with ".Update", because the dot stands
    // before "Late".
    for (const std::string& entry : journal)
        if (entry.ends_with(".Update") || entry.ends_with(".LateUpdate")) calls.push_back(entry);
    return calls;
}

// One component is hidden through its object and the other by its own enabled flag, and both must
// return to their old place. Of five steps "a" runs in all, while "b" and "c" miss two and end at
// 3.
TEST(Lifecycle, AComponentHiddenForAWhileComesBackInItsPlaceOfTheFrameOrder) {
    Journal journal;
    Runtime runtime;
    Probe& a = runtime.CreateObject("a").AddComponent<Probe>(journal, "a");
    GameObject& hidden = runtime.CreateObject("b");
    Probe& b = hidden.AddComponent<Probe>(journal, "b");
    Probe& c = runtime.CreateObject("c").AddComponent<Probe>(journal, "c");
    runtime.Step(kFrame);
    hidden.SetActive(false);
    c.SetEnabled(false);
    runtime.Step(kFrame);
    runtime.Step(kFrame);
    EXPECT_EQ(b.updates, 1);
    EXPECT_EQ(c.updates, 1);
    journal.clear();
    // The last in the order is brought back first, so a list that simply appended returning
    // components would give a, c, b.
    c.SetEnabled(true);
    hidden.SetActive(true);
    runtime.Step(kFrame);
    EXPECT_EQ(FrameCalls(journal), (Journal{"a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
    runtime.Step(kFrame);
    EXPECT_EQ(a.updates, 5);
    EXPECT_EQ(b.updates, 3) << "once a frame, not once per time it was shown";
    EXPECT_EQ(c.updates, 3);
}

// The objects stand in the order before, waker, after. When the waker's Update activates both
// sleepers, the pass has already gone by "before" but has yet to reach "after", so only the latter
// runs in that pass. One frame later all are back in order.
TEST(Lifecycle, AComponentWokenDuringAPassRunsInItOnlyIfItsTurnIsStillToCome) {
    struct Waker : Behaviour {
        std::vector<Component*> wake;
        void Update() override {
            for (Component* c : wake) c->gameObject().SetActive(true);
            // Emptied so that the waker acts in one frame and does nothing in the check of the
            // following one.
            wake.clear();
        }
    };
    struct Case {
        const char* name;
        int sleptFrames;    // frames asleep before the waker wakes them (0: put to sleep in that frame)
        Journal firstFrame; // the Update calls of the frame they are woken in
    };
    const Case cases[] = {
        {"asleep for frames", 2, {"waker.Update", "after.Update"}},
        {"put to sleep just before the frame", 0, {"waker.Update", "after.Update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal journal;
        Runtime runtime;
        GameObject& first = runtime.CreateObject("before");
        Probe& before = first.AddComponent<Probe>(journal, "before");
        Waker& waker = runtime.CreateObject("waker").AddComponent<Waker>();
        runtime.CreateObject("noted").AddComponent<Probe>(journal, "waker"); // stands for the waker in the journal
        GameObject& last = runtime.CreateObject("after");
        Probe& after = last.AddComponent<Probe>(journal, "after");
        // Lets the components start first, so that the later frames test waking alone and not a
        // delayed Start.
        runtime.Step(kFrame);
        first.SetActive(false);
        last.SetActive(false);
        // With 0 there is no frame between hiding and waking. The engine then has had no pass in
        // which to notice the sleepers, and the outcome must still be the same.
        for (int i = 0; i < c.sleptFrames; ++i) runtime.Step(kFrame);
        waker.wake = {&before, &after};
        journal.clear();
        runtime.Step(kFrame);
        // Narrowed to Update, the pass in which the waking happens. The full order with LateUpdate
        // is checked on the next frame.
        Journal updates;
        for (const std::string& entry : FrameCalls(journal))
            if (entry.ends_with(".Update")) updates.push_back(entry);
        EXPECT_EQ(updates, c.firstFrame) << "the one before the waker waits for the next frame";
        journal.clear();
        runtime.Step(kFrame);
        EXPECT_EQ(FrameCalls(journal), (Journal{"before.Update", "waker.Update", "after.Update", "before.LateUpdate",
                                                "waker.LateUpdate", "after.LateUpdate"}));
    }
}

// Hiding, showing and destroying follow each other without giving the component an extra or a lost
// turn. It updates in frame 1, sleeps through 2 and 3, updates again in 4 because Destroy waits
// for the end of the frame, and is gone in 5.
TEST(Lifecycle, AComponentDestroyedWhileHiddenIsGoneQuietly) {
    Journal journal;
    Runtime runtime;
    GameObject& hidden = runtime.CreateObject("hidden");
    hidden.AddComponent<Probe>(journal, "p");
    runtime.Step(kFrame);
    hidden.SetActive(false);
    runtime.Step(kFrame);
    runtime.Step(kFrame);
    hidden.SetActive(true); // woken outside a pass, then destroyed before the next one
    runtime.Destroy(hidden);
    runtime.Step(kFrame);
    runtime.Step(kFrame);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.Update"), 2) << "its first frame and the frame of its destruction";
    // The last Step ran after the destruction, so OnDestroy as the final entry shows that nothing
    // was called on the component afterwards.
    EXPECT_EQ(journal.back(), "p.OnDestroy");
}

// Removes different shares of a long component list in one frame and checks that the rest keep
// their order. "a few" takes 4 of 100: both ends and two neighbours. "most" takes the multiples of
// 2 or 3, which is 50 + 34 - 17 = 67, and leaves 33.
TEST(Lifecycle, DestroyingAFewOrManyAmongManyLeavesTheOthersInOrder) {
    // Being constexpr lets the lambda below use it with an empty capture list.
    constexpr int kCount = 100;
    struct Case {
        const char* name;
        std::function<bool(int)> doomed; // which of the components are destroyed in one frame
    };
    const Case cases[] = {
        {"a few", [](int i) { return i == 0 || i == 17 || i == 18 || i == kCount - 1; }},
        {"most", [](int i) { return i % 2 == 0 || i % 3 == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal journal;
        Runtime runtime;
        std::vector<GameObject*> objects;
        for (int i = 0; i < kCount; ++i) {
            objects.push_back(&runtime.CreateObject("o" + std::to_string(i)));
            objects.back()->AddComponent<Probe>(journal, std::to_string(i));
        }
        // Three steps with separate jobs: this one starts everything, the next carries out the
        // destruction at its end, and the last is recorded with the survivors alone.
        runtime.Step(kFrame);
        for (int i = 0; i < kCount; ++i)
            if (c.doomed(i)) runtime.Destroy(*objects[static_cast<std::size_t>(i)]);
        runtime.Step(kFrame);
        journal.clear();
        runtime.Step(kFrame);
        // Ids are creation indexes, so counting upwards and skipping the doomed gives the order
        // the survivors must have kept.
        Journal expected;
        for (int i = 0; i < kCount; ++i)
            if (!c.doomed(i)) expected.push_back(std::to_string(i) + ".Update");
        Journal updates;
        for (const std::string& entry : journal)
            if (entry.ends_with(".Update")) updates.push_back(entry);
        EXPECT_EQ(updates, expected);
    }
}

// A throwing Awake is logged and costs that one hook, not the component or its neighbours. The
// message is counted once, so the failed Awake is not tried again in the following Step.
TEST(Lifecycle, ExceptionEndsOnlyThatHook) {
    Journal journal;
    LogCapture log;
    Runtime runtime;
    runtime.RegisterScene(0, "test", [&](Scene& scene) {
        // Setting the flag on the returned reference is in time because components do not wake
        // until the builder has finished.
        scene.CreateObject("a").AddComponent<Probe>(journal, "a").throwInAwake = true;
        scene.CreateObject("b").AddComponent<Probe>(journal, "b");
    });
    runtime.LoadScene(0);
    runtime.Step(kFrame);
    EXPECT_EQ(log.Count("broken a"), 1);
    EXPECT_EQ(journal.front(), "a.Awake");
    EXPECT_NE(std::find(journal.begin(), journal.end(), "a.OnEnable"), journal.end()) << "the next hook still runs";
    EXPECT_NE(std::find(journal.begin(), journal.end(), "b.Update"), journal.end());
}

// Destroy called from an Update leaves the victims in the frame until it ends, so their LateUpdate
// still runs. OnDisable goes through the whole subtree before the first OnDestroy.
TEST(Lifecycle, DestroyTakesEffectAtEndOfFrame) {
    Journal journal;
    Runtime runtime;
    GameObject& parent = runtime.CreateObject("parent");
    parent.AddComponent<Probe>(journal, "parent");
    GameObject& child = runtime.CreateObject("child", &parent.transform());
    child.AddComponent<Probe>(journal, "child");
    // Handles are used because they turn false once their target is gone, where a plain reference
    // would dangle.
    Handle<GameObject> parentHandle(parent);
    Handle<Probe> childProbe(child.GetComponent<Probe>());
    runtime.Step(kFrame);
    journal.clear();

    struct Killer : Behaviour {
        Handle<GameObject> victim;
        void Update() override {
            if (victim) Destroy(*victim);
        }
    };
    runtime.CreateObject("killer").AddComponent<Killer>().victim = parentHandle;
    // Three objects at this point: parent, child and killer. One Destroy on the parent removes two
    // of them.
    const std::size_t before = runtime.objectCount();
    runtime.Step(kFrame);
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childProbe) << "the subtree goes with its root";
    EXPECT_EQ(childProbe, nullptr);
    EXPECT_EQ(runtime.objectCount(), before - 2);
    // Still alive through the frame, then disabled and destroyed, parents first.
    EXPECT_EQ(journal, (Journal{"parent.Update", "child.Update", "parent.LateUpdate", "child.LateUpdate",
                                "parent.OnDisable", "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"}));
}

// What a hook of a dying object may not do to the tree that is being torn down. Each case
// runs `act` from OnDestroy of the component on "part", a child of the destroyed "doomed";
// "bystander" is a live object that survives scene loads.
struct Teardown : Behaviour {
    // The hook calls this and follows both pointers without a check, so all three fields must be
    // set before the object is torn down.
    std::function<void(GameObject& doomed, GameObject& part, GameObject& bystander)> act;
    GameObject* doomed = nullptr;
    GameObject* bystander = nullptr;
    void OnDestroy() override { act(*doomed, gameObject(), *bystander); }
};
// Reads its world position, and so its parent's transform, every frame.
struct PositionReader : Behaviour {
    // Shared by all instances, since the ones this test watches for should not exist and could not
    // be asked. It carries over between cases and must be reset for each.
    static inline int updates = 0;
    void Update() override {
        ++updates;
        (void)transform().position();
    }
};

// Each case tries one forbidden change from inside OnDestroy. It must be refused with a message,
// and leave no object behind, no component running and the bystander in its place.
TEST(Lifecycle, ObjectsBeingDestroyedRefuseNewChildrenParentsAndComponents) {
    struct Case {
        const char* name;
        bool byUnload; // the tear-down is a scene load, not Destroy(doomed)
        // Part of the logged message, enough to tell that the refusal came for the expected
        // reason.
        const char* refusal;
        std::function<void(GameObject&, GameObject&, GameObject&)> act;
    };
    TemplateRef reader = MakeTemplate("reader", [](GameObject& root) { root.AddComponent<PositionReader>(); });
    const Case cases[] = {
        {"a child made under the dying root", false, "which is being destroyed",
         [](GameObject& doomed, GameObject&, GameObject&) {
             GameObject::Create("late", &doomed.transform()).AddComponent<PositionReader>();
         }},
        {"a template instantiated under the dying part", false, "which is being destroyed",
         [&](GameObject&, GameObject& part, GameObject&) { Instantiate(reader, {}, {}, &part.transform()); }},
        {"a live object moved under the dying root", false, "which is being destroyed",
         [](GameObject& doomed, GameObject&, GameObject& bystander) { bystander.transform().SetParent(&doomed.transform()); }},
        {"a dying part moved out to the scene root", false, "is being destroyed",
         [](GameObject&, GameObject& part, GameObject&) { part.transform().SetParent(nullptr); }},
        {"a dying root kept across scene loads", false, "is being destroyed",
         [](GameObject&, GameObject& part, GameObject&) { DontDestroyOnLoad(part); }},
        {"a component added to the dying root", false, "is being destroyed",
         [](GameObject& doomed, GameObject&, GameObject&) { doomed.AddComponent<PositionReader>(); }},
        {"a root made in the scene being unloaded", true, "which is being unloaded",
         [](GameObject&, GameObject&, GameObject&) { GameObject::Create("late").AddComponent<PositionReader>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Runtime runtime;
        PositionReader::updates = 0;
        runtime.RegisterScene(0, "field", [&](Scene& scene) {
            GameObject& bystander = scene.CreateObject("bystander");
            // Moves it to the persistent scene. "doomed" is then the sole root of the active
            // scene, which the front() call further down depends on.
            DontDestroyOnLoad(bystander);
            GameObject& doomed = scene.CreateObject("doomed");
            Teardown& t = GameObject::Create("part", &doomed.transform()).AddComponent<Teardown>();
            t.act = c.act;
            t.doomed = &doomed;
            t.bystander = &bystander;
        });
        // Gives the unload case a scene to switch to that adds no objects of its own, so the
        // counts below are the same for all cases.
        runtime.RegisterScene(1, "empty", [](Scene&) {});
        runtime.LoadScene(0);
        runtime.Step(kFrame);
        Handle<GameObject> bystander(runtime.persistentScene().rootObjects().front());

        if (c.byUnload) runtime.LoadScene(1);
        else runtime.Destroy(*runtime.activeScene().rootObjects().front());
        // Destroy does its work at the end of this frame, which is when the hook runs its
        // forbidden action.
        runtime.Step(kFrame);

        EXPECT_TRUE(log.Contains(c.refusal)) << "refused with a message";
        ASSERT_EQ(runtime.objectCount(), 1u) << "only the bystander is left; nothing leaked";
        ASSERT_EQ(runtime.activeScene().rootObjects().size(), 0u);
        ASSERT_EQ(runtime.persistentScene().rootObjects().size(), 1u);
        // Stops the test if the handle is empty, as the next line dereferences it.
        ASSERT_TRUE(bystander);
        EXPECT_EQ(bystander->transform().parent(), nullptr) << "the bystander stays where it was";
        // A component starts in a later frame than the one it was made in, so these frames give a
        // wrongly accepted reader time to update and be counted.
        runtime.StepFrames(3);
        EXPECT_EQ(PositionReader::updates, 0);
    }
}

// Covers two moments at which immediate removal disturbs work in progress: walking the Update
// list, and waking a newly built tree. Components that were awake get OnDisable and OnDestroy on
// the spot, and those that had not woken get no hook at all.
TEST(Lifecycle, DestroyImmediateRunsTheHooksNowAndSparesWhatHasNotWoken) {
    Journal journal;
    Runtime runtime;
    // In a pass: the victim comes later in the Update list that is being walked.
    struct Remover : Behaviour {
        Handle<GameObject> victim;
        // Runs ahead of the victim's 0 although the remover is created after it. The victim's turn
        // in the pass is therefore still to come when it is removed.
        int ExecutionOrder() const override { return -1; }
        void Update() override {
            if (victim) runtime().DestroyImmediate(*victim);
        }
    };
    GameObject& victim = runtime.CreateObject("victim");
    victim.AddComponent<Probe>(journal, "victim");
    GameObject::Create("child", &victim.transform()).AddComponent<Probe>(journal, "child");
    Handle<Probe> childProbe(victim.transform().GetChild(0).gameObject().GetComponent<Probe>());
    Remover& remover = runtime.CreateObject("remover").AddComponent<Remover>();
    // The handle is still empty here, so this frame merely starts the components.
    runtime.Step(kFrame);
    journal.clear();
    remover.victim = &victim;
    runtime.Step(kFrame);
    EXPECT_EQ(journal, (Journal{"victim.OnDisable", "child.OnDisable", "victim.OnDestroy", "child.OnDestroy"}))
        << "at once, so the victim's Update later in the pass never comes";
    EXPECT_FALSE(childProbe);
    EXPECT_EQ(runtime.objectCount(), 1u);
    EXPECT_EQ(runtime.activeScene().rootObjects().size(), 1u);

    // In a build: a component that removes its own object from its Awake, before its siblings wake.
    struct SelfRemover : Behaviour {
        // Makes this Awake the first of the tree, before "sibling" on the same object and "below"
        // on the child, both of which have order 0.
        int ExecutionOrder() const override { return -10; }
        void Awake() override { runtime().DestroyImmediate(gameObject()); }
    };
    TemplateRef copy = MakeTemplate("copy", [&](GameObject& root) {
        root.AddComponent<Probe>(journal, "sibling");
        root.AddComponent<SelfRemover>();
        GameObject::Create("below", &root.transform()).AddComponent<Probe>(journal, "below");
    });
    journal.clear();
    Handle<GameObject> made(runtime.Instantiate(copy));
    EXPECT_FALSE(made) << "gone when Instantiate returns";
    // Start would come in a frame after the waking, so the journal is checked after two more.
    runtime.StepFrames(2);
    EXPECT_TRUE(journal.empty()) << "nothing that had not woken wakes, starts or is destroyed";
    EXPECT_EQ(runtime.objectCount(), 1u);
}

// The child's OnDestroy removes its parent, whose subtree contains the child that is already being
// torn down. Both must go, and the parent's hooks must run once.
TEST(Lifecycle, DestroyImmediateOfAParentFromItsDyingChildTakesBoth) {
    // The child is torn down by the destroy pass or by another DestroyImmediate.
    struct ParentRemover : Behaviour {
        void OnDestroy() override { runtime().DestroyImmediate(transform().parent()->gameObject()); }
    };
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        Journal journal;
        Runtime runtime;
        GameObject& parent = runtime.CreateObject("parent");
        parent.AddComponent<Probe>(journal, "parent");
        GameObject& doomedChild = GameObject::Create("child", &parent.transform());
        doomedChild.AddComponent<ParentRemover>();
        runtime.Step(kFrame);
        journal.clear();
        if (immediate) runtime.DestroyImmediate(doomedChild);
        else runtime.Destroy(doomedChild);
        runtime.Step(kFrame);
        const Journal torn{"parent.OnDisable", "parent.OnDestroy"};
        // DestroyImmediate has finished before the Step, so the parent gets no frame calls. With
        // Destroy the parent lives through Update and LateUpdate, and the child's hook takes it
        // down at the end of the frame.
        EXPECT_EQ(journal, immediate ? torn : (Journal{"parent.Update", "parent.LateUpdate", torn[0], torn[1]}));
        EXPECT_EQ(runtime.objectCount(), 0u);
        EXPECT_TRUE(runtime.activeScene().rootObjects().empty());
    }
}

// The delay follows timeScale. At half speed 59 frames give 59/60 × 0.5, about 0.492 s, which is
// short of 0.5 s.
TEST(Lifecycle, DelayedDestroyCountsGameTime) {
    Runtime runtime;
    GameObject& go = runtime.CreateObject("doomed");
    Handle<GameObject> handle(go);
    runtime.Destroy(go, 0.5f);
    runtime.time().timeScale = 0.5f; // 0.5 s of game time takes 1 s of frames
    for (int i = 0; i < 59; ++i) runtime.Step(kFrame);
    EXPECT_TRUE(handle);
    // The 60th frame lands on 0.5 s, where rounding could decide either way. A second step brings
    // game time to about 0.508 s and settles it.
    runtime.Step(kFrame);
    runtime.Step(kFrame);
    EXPECT_FALSE(handle);
}

// The component leaves at the end of the frame while its object stays usable. After that Step the
// reference p is dangling and must not be used again.
TEST(Lifecycle, DestroyingOneComponentKeepsTheObject) {
    Journal journal;
    Runtime runtime;
    GameObject& go = runtime.CreateObject("o");
    Probe& p = go.AddComponent<Probe>(journal, "p");
    runtime.Step(kFrame);
    runtime.Destroy(p);
    EXPECT_EQ(go.GetComponent<Probe>(), &p) << "still there until the end of the frame";
    runtime.Step(kFrame);
    EXPECT_EQ(go.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(journal.back(), "p.OnDestroy");
}

// The template's builder runs anew for each instance, then the tree is placed and woken before the
// call returns. The badge is a child but has order -5, so it wakes before the root.
TEST(Lifecycle, InstantiateBuildsPlacesAndWakesBeforeReturning) {
    Journal journal;
    Runtime runtime;
    TemplateRef unit = MakeTemplate("unit", [&](GameObject& root) {
        root.AddComponent<Probe>(journal, "root");
        GameObject& badge = GameObject::Create("badge", &root.transform());
        badge.transform().SetLocalPosition({0, 2, 0});
        badge.AddComponent<Probe>(journal, "badge", -5);
    });
    GameObject& parent = runtime.CreateObject("army");
    parent.transform().SetPosition({10, 0, 0});
    GameObject& a = runtime.Instantiate(unit, {11, 0, 3}, Quaternion::Euler(0, 90, 0), &parent.transform());
    EXPECT_EQ(journal, (Journal{"badge.Awake", "badge.OnEnable", "root.Awake", "root.OnEnable"}));
    EXPECT_EQ(a.transform().parent(), &parent.transform());
    EXPECT_EQ(a.transform().position(), Vector3(11, 0, 3)) << "world position, also under a parent";
    // The parent stands at x = 10, so world x = 11 becomes local x = 1.
    EXPECT_EQ(a.transform().localPosition(), Vector3(1, 0, 3));
    // The badge sits 2 above the root. Turning the root by 90 degrees about the y axis leaves that
    // offset unchanged.
    EXPECT_EQ(a.transform().GetChild(0).position(), Vector3(11, 2, 3));
    GameObject& b = runtime.Instantiate(unit);
    EXPECT_NE(&a, &b) << "every instance is a fresh tree";
    EXPECT_EQ(b.transform().childCount(), 1);
}

// A load requested during Update waits until the frame's calls are done. Then the old scene is
// torn down before the new one wakes, and the object marked to survive gets neither OnDisable nor
// OnDestroy.
TEST(Lifecycle, SceneLoadReplacesSceneAtEndOfFrameAndKeepsSurvivors) {
    Journal journal;
    Runtime runtime;
    runtime.RegisterScene(1, "menu", [&](Scene& scene) {
        scene.CreateObject("menu").AddComponent<Probe>(journal, "menu");
        GameObject& keeper = scene.CreateObject("keeper");
        keeper.AddComponent<Probe>(journal, "keeper");
        DontDestroyOnLoad(keeper);
    });
    runtime.RegisterScene(2, "battle", [&](Scene& scene) { scene.CreateObject("battle").AddComponent<Probe>(journal, "battle"); });
    runtime.LoadScene(1);
    runtime.Step(kFrame);
    EXPECT_EQ(runtime.activeScene().buildIndex(), 1);

    struct Loader : Behaviour {
        void Update() override { runtime().LoadScene(2); }
    };
    // Added to the menu object, so the loader disappears with the old scene and does not ask for
    // the load again.
    runtime.activeScene().rootObjects().front()->AddComponent<Loader>();
    journal.clear();
    runtime.Step(kFrame);
    EXPECT_EQ(runtime.activeScene().buildIndex(), 2);
    EXPECT_EQ(runtime.activeScene().name(), "battle");
    EXPECT_EQ(journal, (Journal{"menu.Update", "keeper.Update", "menu.LateUpdate", "keeper.LateUpdate", "menu.OnDisable",
                                "menu.OnDestroy", "battle.Awake", "battle.OnEnable"}));
    EXPECT_NE(runtime.FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(runtime.FindObjectsOfType<Probe>().size(), 2u) << "battle and the survivor";
}

// Sixty frames of 1/60 s make one second of game time, hence about 50 steps of 0.02 s. The
// tolerance of 1 also takes in rounding at the edge of a step.
TEST(Lifecycle, FixedStepsRunAtFiftyPerSecondOfGameTime) {
    Runtime runtime;
    struct Counter : Behaviour {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    Counter& c = runtime.CreateObject("c").AddComponent<Counter>();
    for (int i = 0; i < 60; ++i) runtime.Step(kFrame);
    EXPECT_NEAR(c.fixed, 50, 1) << "first frame starts it, so at most one step is missed";
    // Frames keep coming but add no game time, so no further fixed step falls due.
    runtime.time().timeScale = 0.0f;
    int before = c.fixed;
    for (int i = 0; i < 30; ++i) runtime.Step(kFrame);
    EXPECT_EQ(c.fixed, before) << "paused game time runs no fixed steps";
}

// Game time is scaled and limited per frame, unscaled time is neither. The first step adds 0.1 × 2
// = 0.2.
TEST(Lifecycle, TimeAdvancesScaledAndUnscaled) {
    Runtime runtime;
    runtime.time().timeScale = 2.0f;
    runtime.Step(0.1f);
    EXPECT_EQ(runtime.time().frameCount, 1);
    EXPECT_FLOAT_EQ(runtime.time().deltaTime, 0.2f);
    EXPECT_FLOAT_EQ(runtime.time().unscaledDeltaTime, 0.1f);
    runtime.Step(2.0f); // a long frame counts as a third of a second
    // The limit applies before the scale: 2 s is cut to 1/3 s and then doubled to 2/3 s, about
    // 0.867 in total. Unscaled time takes the full 2 s and reaches 2.1.
    EXPECT_NEAR(runtime.time().time, 0.2 + 2.0 / 3.0, 1e-5);
    EXPECT_NEAR(runtime.time().unscaledTime, 2.1, 1e-5);
}

} // namespace

// Injection containers: registration, the chain of lookups, exact-class matching, failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Tessera/Scripts/Basic/Storage.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"
#include "Tessera/Scripts/ComponentInjection/PersistentComponentContainer.h"
#include "Tessera/Scripts/ComponentInjection/SceneComponentContainer.h"
#include "Tessera/Scripts/ComponentInjection/TemplateComponentContainer.h"

using namespace Engine;
using namespace Tessera::ComponentInjection;

namespace {

// Empty services: the tests care only about their class, which is what a container looks them up
// by.
struct Sound : Behaviour {};
struct Purse : Behaviour {};
struct Roster : Behaviour {};
// A Sound by inheritance but a different class, used to show that lookups do not follow base
// classes.
struct LoudSound : Sound {};

// A base that receives a collaborator, and a derived unit that adds its own.
struct UnitLike : Behaviour {
    ComponentInject<Sound> _audioManager;
    bool hadSoundInAwake = false;
    // Remembers whether the field was already filled when Awake ran; looking at the field later
    // could not show the order.
    void Awake() override { hadSoundInAwake = static_cast<bool>(_audioManager); }
};
// Has injected fields on two class levels, so filling it completely means walking up to UnitLike
// as well.
struct WarriorLike : UnitLike {
    ComponentInject<Purse> _wallet;
    ComponentInject<Roster> _roster;
};
// Lives under the persistent container and names a per-scene service.
struct Keeper : Behaviour {
    ComponentInject<Roster> _roster;
    ComponentInject<Sound> _audioManager;
};
struct WantsBase : Behaviour {
    ComponentInject<Sound> sound;
};

constexpr float kFrame = 1.0f / 60.0f;

// Builds a scene whose container holds the given services on its own object and children.
template <class... Services>
GameObject& MakeSceneContainer(Scene& scene) {
    // The fold adds one child per service, from left to right.
    // DuplicateServiceStopsRegistrationAndInjection relies on that order.
    GameObject& root = scene.CreateObject("SceneContainer");
    root.AddComponent<SceneComponentContainer>();
    (GameObject::Create("service", &root.transform()).AddComponent<Services>(), ...);
    return root;
}

TEST(Injection, SceneContainerFillsFieldsOfEveryClassLevelBeforeTheirAwake) {
    Runtime runtime;
    WarriorLike* warrior = nullptr;
    runtime.RegisterScene(2, "battle", [&](Scene& scene) {
        warrior = &scene.CreateObject("warrior").AddComponent<WarriorLike>(); // before the container
        MakeSceneContainer<Sound, Purse, Roster>(scene);
    });
    runtime.LoadScene(2);
    ASSERT_NE(warrior, nullptr);
    EXPECT_TRUE(warrior->hadSoundInAwake) << "containers are created first";
    EXPECT_EQ(warrior->_audioManager.get(), runtime.FindObjectOfType<Sound>()) << "a field of the base class";
    EXPECT_EQ(warrior->_wallet.get(), runtime.FindObjectOfType<Purse>());
    EXPECT_EQ(warrior->_roster.get(), runtime.FindObjectOfType<Roster>());
}

TEST(Injection, MatchesTheExactClassOnly) {
    Runtime runtime;
    runtime.RegisterScene(0, "s", [&](Scene& scene) {
        MakeSceneContainer<LoudSound>(scene);
        scene.CreateObject("w").AddComponent<WantsBase>();
    });
    runtime.LoadScene(0);
    // LoudSound is registered under its own class, so a request for Sound finds no entry and the
    // field stays empty.
    EXPECT_FALSE(runtime.FindObjectOfType<WantsBase>()->sound) << "a service of a derived class does not fill a base field";
}

TEST(Injection, MissingServiceLeavesTheSceneValueAndFailsOnlyWhenUsed) {
    LogCapture log;
    Runtime runtime;
    Sound* preset = nullptr;
    runtime.RegisterScene(0, "s", [&](Scene& scene) {
        MakeSceneContainer<Purse>(scene);
        // Exists in the scene but is not a child of the container, so it is not a service and can
        // reach a field only by assignment.
        preset = &scene.CreateObject("loose").AddComponent<Sound>(); // not under the container
        auto& w = scene.CreateObject("w").AddComponent<WarriorLike>();
        w._audioManager = preset;
        struct User : Behaviour {
            ComponentInject<Roster> roster;
            // Goes through the empty field on purpose; the call itself does not matter.
            void Start() override { roster->enabled(); }
        };
        scene.CreateObject("user").AddComponent<User>();
    });
    runtime.LoadScene(0);
    auto* w = runtime.FindObjectOfType<WarriorLike>();
    EXPECT_EQ(w->_audioManager.get(), preset) << "set in the scene, kept";
    EXPECT_FALSE(w->_roster);
    // Loading injects but does not yet run Start, so the User above has not failed at this point.
    EXPECT_TRUE(log.lines().empty()) << "a missing service is silent";
    // The first step runs Start. The failure ends up as one log line and does not come out of
    // Step.
    runtime.Step(kFrame);
    EXPECT_EQ(log.lines().size(), 1u) << "using the empty field fails in the hook that uses it";
}

TEST(Injection, PersistentServicesAreReinjectedWithEachNewSceneService) {
    Runtime runtime;
    runtime.RegisterScene(0, "startup", [&](Scene& scene) {
        GameObject& root = scene.CreateObject("Persistent");
        root.AddComponent<PersistentComponentContainer>();
        GameObject::Create("audio", &root.transform()).AddComponent<Sound>();
        GameObject::Create("keeper", &root.transform()).AddComponent<Keeper>();
    });
    runtime.RegisterScene(1, "menu", [&](Scene& scene) { MakeSceneContainer<Roster>(scene); });
    runtime.LoadScene(0);
    // The keeper survives the scene loads below, so this pointer stays valid throughout the test.
    Keeper* keeper = runtime.FindObjectOfType<Keeper>();
    Sound* sound = runtime.FindObjectOfType<Sound>();
    EXPECT_EQ(keeper->_audioManager.get(), sound);
    // The startup scene has no Roster, so the field waits for a scene that brings one.
    EXPECT_FALSE(keeper->_roster);

    runtime.LoadScene(1);
    Roster* first = runtime.FindObjectOfType<Roster>();
    EXPECT_EQ(keeper->_roster.get(), first);
    EXPECT_EQ(keeper->_audioManager.get(), sound) << "persistent services keep their values";
    // The next load destroys this Roster. A handle then tests false, whereas comparing addresses
    // would prove nothing, since the new object may get the old one's address.
    Handle<Roster> firstHandle(first);
    runtime.LoadScene(1);
    Roster* second = runtime.FindObjectOfType<Roster>();
    ASSERT_FALSE(firstHandle) << "a fresh scene, a fresh service";
    EXPECT_EQ(keeper->_roster.get(), second);

    // Each container type answers only for what it registered itself, even though the keeper gets
    // its fields from both.
    EXPECT_EQ(SceneComponentContainer::Service<Sound>(), nullptr) << "no fallback to the persistent container";
    EXPECT_EQ(PersistentComponentContainer::Service<Sound>(), sound);
    EXPECT_EQ(SceneComponentContainer::Service<Roster>(), second);
}

TEST(Injection, InactiveObjectsAreNeitherRegisteredNorInjected) {
    Runtime runtime;
    runtime.RegisterScene(0, "s", [&](Scene& scene) {
        GameObject& root = MakeSceneContainer<Purse>(scene);
        GameObject& off = GameObject::Create("off", &root.transform());
        off.AddComponent<Sound>();
        // Switched off while the scene is still being built, before the containers register
        // anything.
        off.SetActive(false);
        GameObject& sleeper = scene.CreateObject("sleeper");
        sleeper.AddComponent<WarriorLike>();
        sleeper.SetActive(false);
        scene.CreateObject("awake").AddComponent<WarriorLike>();
    });
    runtime.LoadScene(0);
    // Passing true includes inactive objects. The sleeper was created first, so it is units[0] and
    // the active unit is units[1].
    auto units = runtime.FindObjectsOfType<WarriorLike>(true);
    ASSERT_EQ(units.size(), 2u);
    EXPECT_FALSE(units[0]->_wallet) << "inactive when the container was created";
    EXPECT_TRUE(units[1]->_wallet);
    EXPECT_FALSE(units[1]->_audioManager) << "the inactive Sound was not registered";
}

TEST(Injection, TemplatesAreInjectedWhenInstantiatedAndLogWhenDebugging) {
    LogCapture log;
    Runtime runtime;
    TemplateRef unit = MakeTemplate("unit", [](GameObject& root) {
        // With debug set, the container logs its injection, which lets the test count how often it
        // runs.
        root.AddComponent<TemplateComponentContainer>().debug = true;
        root.AddComponent<WarriorLike>();
        GameObject::Create("part", &root.transform()).AddComponent<Keeper>();
    });
    runtime.RegisterScene(2, "battle", [&](Scene& scene) { MakeSceneContainer<Sound, Roster>(scene); });
    runtime.LoadScene(2);
    GameObject& a = runtime.Instantiate(unit);
    GameObject& b = runtime.Instantiate(unit);
    // One line per instance, although each has two components with fields to fill.
    EXPECT_EQ(log.Count("inj"), 2);
    for (GameObject* go : {&a, &b}) {
        auto* w = go->GetComponent<WarriorLike>();
        EXPECT_TRUE(w->hadSoundInAwake);
        EXPECT_TRUE(w->_roster);
        // Injection reaches the children of the template's root, not only the components beside
        // the container.
        EXPECT_TRUE(go->GetComponentInChildren<Keeper>()->_roster);
    }
}

TEST(Injection, TemplateWithoutSceneContainerGetsNothing) {
    Runtime runtime;
    // A Sound that no scene container has registered. The template's container does not search the
    // runtime for it, so the field stays empty and nothing is thrown.
    runtime.CreateObject("loose").AddComponent<Sound>();
    TemplateRef unit = MakeTemplate("unit", [](GameObject& root) {
        root.AddComponent<TemplateComponentContainer>();
        root.AddComponent<WarriorLike>();
    });
    EXPECT_FALSE(runtime.Instantiate(unit).GetComponent<WarriorLike>()->_audioManager);
}

TEST(Injection, TwoSceneContainersEachRaiseAndInjectNothing) {
    LogCapture log;
    Runtime runtime;
    runtime.RegisterScene(0, "s", [&](Scene& scene) {
        MakeSceneContainer<Sound>(scene);
        MakeSceneContainer<Purse>(scene);
        scene.CreateObject("w").AddComponent<WarriorLike>();
    });
    runtime.LoadScene(0);
    // Both containers report the conflict, not just the later one.
    EXPECT_EQ(log.Count("There are more than one ComponentContainer in scene!"), 2);
    auto* w = runtime.FindObjectOfType<WarriorLike>();
    // Sound and Purse each exist in just one container, yet neither is injected: the conflict
    // stops both containers entirely instead of merging them.
    EXPECT_FALSE(w->_audioManager);
    EXPECT_FALSE(w->_wallet);
}

TEST(Injection, SecondPersistentContainerRemovesItselfAtOnceAndTheFirstStays) {
    // Notes every hook that reaches a component under the copy.
    struct CopyProbe : Behaviour {
        std::vector<std::string>* journal = nullptr;
        void Awake() override { journal->push_back("Awake"); }
        void OnEnable() override { journal->push_back("OnEnable"); }
        void Start() override { journal->push_back("Start"); }
        void Update() override { journal->push_back("Update"); }
    };
    std::vector<std::string> copyHooks;
    Runtime runtime;
    auto persistentScene = [&](Scene& scene) {
        GameObject& root = scene.CreateObject("Persistent");
        root.AddComponent<PersistentComponentContainer>();
        GameObject::Create("audio", &root.transform()).AddComponent<Sound>();
        // Only the scene with build index 1 adds a probe, so an entry in copyHooks can come only
        // from the second copy, never from the first container's children.
        if (scene.buildIndex() == 1) GameObject::Create("copy", &root.transform()).AddComponent<CopyProbe>().journal = &copyHooks;
    };
    runtime.RegisterScene(0, "a", persistentScene);
    runtime.RegisterScene(1, "b", persistentScene); // a scene that brings its own copy
    runtime.LoadScene(0);
    PersistentComponentContainer* first = PersistentComponentContainer::Container();
    runtime.LoadScene(1);
    EXPECT_EQ(runtime.FindObjectsOfType<PersistentComponentContainer>().size(), 1u) << "gone when the load returns";
    EXPECT_EQ(runtime.FindObjectsOfType<Sound>().size(), 1u) << "the copy's whole object went";
    // Two frames give Start and Update their chance to run, so a copy that was merely hidden would
    // show up in the journal.
    runtime.StepFrames(2);
    EXPECT_EQ(PersistentComponentContainer::Container(), first);
    EXPECT_EQ(runtime.FindObjectsOfType<PersistentComponentContainer>().size(), 1u);
    EXPECT_TRUE(copyHooks.empty()) << "nothing under the copy woke, started or updated";
}

TEST(Injection, DuplicateServiceStopsRegistrationAndInjection) {
    LogCapture log;
    Runtime runtime;
    runtime.RegisterScene(0, "s", [&](Scene& scene) {
        // The order matters: the second Sound fails, and Purse comes after it.
        MakeSceneContainer<Sound, Sound, Purse>(scene);
        scene.CreateObject("w").AddComponent<WarriorLike>();
    });
    runtime.LoadScene(0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("An item with the same key has already been added"));
    EXPECT_NE(SceneComponentContainer::Service<Sound>(), nullptr) << "registered before the duplicate";
    EXPECT_EQ(SceneComponentContainer::Service<Purse>(), nullptr) << "after it: not registered";
    // Injection follows registration, so the failure also keeps the first Sound, though
    // registered, from reaching the warrior.
    EXPECT_FALSE(runtime.FindObjectOfType<WarriorLike>()->_audioManager) << "nobody injected";
}

TEST(Storage, FindsAgainAfterTheHeldObjectIsDestroyed) {
    Runtime runtime;
    Tessera::Basic::Storage<Sound> storage;
    // An empty result is not held on to: the next GetItem searches again and finds the Sound
    // created in between.
    EXPECT_EQ(storage.GetItem(), nullptr);
    Sound& a = runtime.CreateObject("a").AddComponent<Sound>();
    EXPECT_EQ(storage.GetItem(), &a);
    runtime.Destroy(a.gameObject());
    // The step lets the destruction take effect, so the storage is left holding a dead object.
    runtime.Step(kFrame);
    Sound& b = runtime.CreateObject("b").AddComponent<Sound>();
    // The conversion to a pointer does the same lookup as GetItem: it notices that the held object
    // is gone and finds b.
    Sound* found = storage;
    EXPECT_EQ(found, &b);
}

} // namespace

// The engine instance: scenes, objects, the frame loop, time, input, random numbers, the
// key-value store, routines and the engine systems (tweens, physics, navigation, audio ...).
//
// The frame, Runtime::Step(dt), in this order:
//  1. Time: frameCount + 1; deltaTime = min(dt, maximumDeltaTime) × timeScale; time advances.
//  2. Input snapshot: what was fed since the last frame becomes this frame's input.
//  3. Fixed steps: while the fixed clock is a step (0.02 s game time) or more behind, advance it
//     and run FixedUpdate of every started component, then each system's FixedStep (2D, then 3D
//     physics, which deliver trigger and contact callbacks).
//  4. Start of every awake, enabled component that has not started.
//  5. Update.
//  6. Timed routines whose wait is over.
//  7. Tweens: the first of the systems' AfterUpdate (StepOrder::Tween) moves the tweened
//     transforms and calls back the tweens that ended.
//  8. The other systems' AfterUpdate, by step order: navigation moves agents and their
//     transforms, then animation, particles and audio.
//  9. LateUpdate, then OnGUI once per input event of the frame and once to repaint.
// 10. Destruction: delayed destroys that are due, then everything destroyed this frame; then
//     the memory of what DestroyImmediate took out.
// 11. A requested scene load: the active scene is destroyed whole and the new one built; the
//     objects that survive loads stay.
// 12. Systems' EndOfFrame, then the key-value store is flushed if it changed.
// Calls within a pass are sorted by execution order, then creation order; systems by their
// StepOrder() (the one list is in EngineSystem.h). A system made during a pass of systems
// steps from the next pass on, so none is skipped or stepped twice.
//
// Objects made during a frame are live at once (Awake/OnEnable inside AddComponent or
// Instantiate); destruction is deferred to step 10; scene loads to step 11. Passes iterate over
// stable lists, so creating and destroying inside any hook is safe, with one exception: the
// tree of an object that is being destroyed is frozen while its destroy hooks run (see
// Component.h, 5); making or moving objects into or out of it is refused.
//
// One runtime is current at a time on each thread (the newest alive made on it); the engine's
// static façades (Time, Input, Random, PlayerPrefs, SceneManager, Application, Find...) speak to
// the current runtime of the calling thread. A runtime is made, stepped and destroyed on one
// thread; runtimes on different threads share nothing but the read-only game data.
#pragma once

#include <cassert>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "Engine/Core/EngineSystem.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/RoutineScheduler.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/Template.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/InputState.h"
#include "Engine/Random/RandomGenerator.h"

namespace Engine {

class KeyValueStore;
class Runtime;

struct RuntimeSettings {
    std::filesystem::path dataDir = {}; // persistent-data folder, made if missing; empty: store in memory
    uint32_t seed = 0;             // seed of the random generator
    float fixedDeltaTime = 0.02f;  // seconds of game time per fixed step, > 0
};

class Runtime {
public:
    explicit Runtime(RuntimeSettings settings = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Inline: every façade call (Time::deltaTime() in an Update, say) goes through it.
    [[nodiscard]] static Runtime& Current() {
        assert(_current && "no runtime is current");
        return *_current;
    }
    [[nodiscard]] static Runtime* TryCurrent() { return _current; }

    // --- Scenes.
    using SceneBuilder = std::function<void(Scene&)>;
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    // Replaces the active scene at the end of the frame; outside a frame (before the first
    // Step, or between Steps) at once.
    void LoadScene(int buildIndex);
    [[nodiscard]] bool HasScene(int buildIndex) const { return _builders.count(buildIndex) > 0; }
    Scene& activeScene() { return *_active; }
    // The scene of the objects that survive scene loads.
    Scene& persistentScene() { return *_persistent; }
    void DontDestroyOnLoad(GameObject& object);

    // --- The frame.
    void Step(float deltaTime);
    // Steps `frames` frames of 1/60 s (or of 1/targetFrameRate when one is set).
    void StepFrames(int frames);
    bool inFrame() const { return _inFrame; }
    TimeState& time() { return _time; }
    const TimeState& time() const { return _time; }
    InputState& input() { return _input; }
    RandomGenerator& random() { return _random; }
    KeyValueStore& prefs();
    RoutineScheduler& routines() { return _routines; }
    const std::filesystem::path& dataDir() const { return _settings.dataDir; }
    void RequestQuit() { _quitRequested = true; }
    [[nodiscard]] bool quitRequested() const { return _quitRequested; }
    // Tells every component the window gained or lost focus.
    void SetFocused(bool focused);
    bool focused() const { return _focused; }

    // --- Objects.
    GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
    GameObject& CreateObjectIn(Scene& scene, std::string name);
    // Builds the template at the world position and rotation (under parent when given) and
    // runs the creation steps of its components before returning.
    GameObject& Instantiate(const Template& templ, Vector3 position = {}, Quaternion rotation = {},
                            Transform* parent = nullptr);
    GameObject& Instantiate(const TemplateRef& templ, Vector3 position = {}, Quaternion rotation = {},
                            Transform* parent = nullptr) {
        return Instantiate(*templ, position, rotation, parent);
    }
    // Destroys a scene object (with its subtree) or a component at the end of the frame, or
    // `delay` seconds of game time later.
    void Destroy(Object& object, float delay = 0.0f);
    // Destroys a scene object with its subtree now: the destroy hooks of its awoken components
    // run at once (parents first), the subtree leaves its parent or scene, and handles to it
    // read empty when this returns. A component of it that has not woken never will, so an
    // object built in the same scene load or Instantiate can remove itself from its Awake
    // before its siblings wake. The memory is freed in the destruction step (10) of the current
    // or next frame, or with the runtime, when no pass can still hold it. An object already
    // being destroyed is left to that destruction.
    void DestroyImmediate(GameObject& object);

    // Visits every object of the loaded scenes (active scene, then the surviving objects) in
    // hierarchy order.
    template <class Fn> void ForEachObject(Fn&& fn, bool includeInactive = false);
    template <class T> [[nodiscard]] T* FindObjectOfType(bool includeInactive = false);
    template <class T> [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    [[nodiscard]] std::size_t objectCount() const { return _objects.size(); }

    // --- Engine systems, made on first use and kept for the runtime's life. A system made
    // while the systems step is found at once but steps only from the next pass of systems on,
    // in its order (see EngineSystem.h).
    template <class T> T& system();
    template <class T> [[nodiscard]] T* findSystem() const;

    // Building: objects made inside a build scope wake (Awake/OnEnable, sorted by execution
    // order) when the outermost scope closes. Scene loads and Instantiate open one.
    class BuildScope {
    public:
        explicit BuildScope(Runtime& runtime);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Runtime& _runtime;
    };

private:
    friend class GameObject;
    friend class Component;

    class CurrentGuard;

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    struct DelayedDestroy {
        double time;
        Handle<Object> object;
    };

    GameObject& MakeObject(Scene& scene, std::string name, Transform* parent);
    void OnComponentAttached(Component& component);
    void OnActiveChanged(GameObject& object, bool active);
    void OnEnabledChanged(Component& component);
    void Wake(Component& component);
    void Disable(Component& component);
    void WakeBuilt(const std::vector<GameObject*>& tops);
    // Stable, by ExecutionOrder() alone: hierarchy order within an order.
    static void SortByExecutionOrder(std::vector<Component*>& components);
    void Schedule(Component& component);
    // The order of the per-frame lists: execution order, then creation order.
    [[nodiscard]] static bool RunsBefore(const Component* x, const Component* y);
    [[nodiscard]] static bool RunsAfter(const Component* x, const Component* y); // orders a heap, soonest on top
    void RunStarts();
    void RunPass(std::vector<Component*>& list, unsigned hook);
    // How many components ahead a pass fetches the next ones into the cache.
    static constexpr std::size_t kPrefetchAhead = 8;
    // Calls one per-frame hook of a component, guarded.
    static void CallHook(Component& component, unsigned hook);
    // A parked component woke: back into the lists it left (see RunPass).
    void Rejoin(Component& component);
    std::vector<Component*>& RejoiningOf(unsigned hook);
    // Merges `joining` (emptied) into `list` in the lists' order.
    static void MergeInto(std::vector<Component*>& list, std::vector<Component*>& joining);
    // Takes the entries at `places` (increasing) out of `list`, keeping the others' order.
    static void RemoveAt(std::vector<Component*>& list, const std::vector<std::size_t>& places);
    // Runs the components woken during the pass that are ordered before `next` (all: null).
    void RunWokenBefore(const Component* next, unsigned hook);
    void RunGui();
    void RunDestruction();
    void TearDown(GameObject& root, std::vector<GameObject*>& taken);
    void DestroyNow(Component& component);
    void FreeObject(GameObject& object);
    void FreeReleased();
    void CompactLists();
    void LoadNow(int buildIndex);
    template <class Fn> void ForEachSystem(Fn&& fn);
    void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
    void JoinSystems();
    void DestroyScene(Scene& scene);

    RuntimeSettings _settings;
    const uint64_t _serial; // unique for the process lifetime, from 1
    TimeState _time;
    InputState _input;
    RandomGenerator _random;
    std::unique_ptr<KeyValueStore> _prefs;
    RoutineScheduler _routines;
    std::vector<std::unique_ptr<EngineSystem>> _systems;        // by StepOrder(), then the order they joined
    std::vector<std::unique_ptr<EngineSystem>> _joiningSystems; // made during a pass; join after it
    std::map<std::type_index, EngineSystem*> _systemsByType;
    bool _steppingSystems = false;

    std::map<int, SceneEntry> _builders;
    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    std::optional<int> _pendingLoad;

    std::vector<std::unique_ptr<GameObject>> _objects;
    // Taken out by DestroyImmediate: dead to handles, freed in the next destruction step.
    std::vector<std::unique_ptr<GameObject>> _released;
    uint64_t _nextSequence = 1;

    // Per-frame lists, sorted by (execution order, creation order).
    std::vector<Component*> _fixedList, _updateList, _lateList, _guiList;
    std::vector<Component*> _pendingStart;
    // Parked components woken outside their list's pass, merged in when it starts.
    std::vector<Component*> _rejoinFixed, _rejoinUpdate, _rejoinLate;
    // The pass running now: its hook, the component it is at, and the parked components woken
    // meanwhile: those ordered after it (a heap, soonest first) are run as the pass gets past
    // them, those before it wait for the next pass; all join the list when the pass ends.
    unsigned _passHook = 0;
    const Component* _passCursor = nullptr;
    std::vector<Component*> _passAhead, _passJoined;
    std::vector<std::size_t> _passLeaving; // places in the list, kept for its allocation
    bool _listsNeedCompaction = false;
    std::vector<Component*> _destroyedSinceCompaction; // destroyed, still named by the lists

    std::vector<Handle<Object>> _destroyQueue;
    std::vector<DelayedDestroy> _delayed;
    double _nextDelayed = std::numeric_limits<double>::infinity(); // the soonest time of _delayed

    int _buildDepth = 0;
    std::vector<GameObject*> _buildTops; // objects made in the open build whose parent was not
    Scene* _buildScene = nullptr;        // where objects without a parent go while building

    bool _inFrame = false;
    bool _quitRequested = false;
    bool _focused = true;
    Runtime* _previousCurrent = nullptr;
    static inline thread_local Runtime* _current = nullptr; // per thread: runtimes may run side by side
};

template <class Fn> void Runtime::ForEachObject(Fn&& fn, bool includeInactive) {
    _active->ForEachObject(fn, includeInactive);
    _persistent->ForEachObject(fn, includeInactive);
}

template <class T> T* Runtime::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    auto visit = [&](GameObject& go) {
        if (!found) found = go.GetComponent<T>();
    };
    ForEachObject(visit, includeInactive);
    return found;
}

template <class T> std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    ForEachObject(
        [&](GameObject& go) {
            for (T* t : go.GetComponents<T>()) found.push_back(t);
        },
        includeInactive);
    return found;
}

template <class T> T& Runtime::system() {
    if (T* existing = findSystem<T>()) return *existing;
    auto made = std::make_unique<T>(*this);
    T& ref = *made;
    AddSystem(std::type_index(typeid(T)), std::move(made));
    return ref;
}

template <class T> T* Runtime::findSystem() const {
    // The last runtime asked on this thread, remembered: Graphics::Of and the like are asked
    // thousands of times a frame, and the map compares type names. Systems stay for the
    // runtime's life, and a serial (not the address) tells runtimes apart.
    struct Seen {
        uint64_t serial = 0;
        T* system = nullptr;
    };
    thread_local Seen seen;
    if (seen.serial == _serial) return seen.system;
    auto it = _systemsByType.find(std::type_index(typeid(T)));
    if (it == _systemsByType.end()) return nullptr;
    seen = {_serial, static_cast<T*>(it->second)};
    return seen.system;
}

// --- Static façades over the current runtime.

inline GameObject& Instantiate(const TemplateRef& templ, Vector3 position = {}, Quaternion rotation = {},
                               Transform* parent = nullptr) {
    return Runtime::Current().Instantiate(templ, position, rotation, parent);
}
// Instantiates and returns the root's component T (as instantiating a component template does).
template <class T>
T& Instantiate(const TemplateRef& templ, Vector3 position = {}, Quaternion rotation = {}, Transform* parent = nullptr) {
    GameObject& go = Runtime::Current().Instantiate(templ, position, rotation, parent);
    T* component = go.GetComponent<T>();
    if (!component) throw std::logic_error("template " + templ->name() + " has no component of the asked kind");
    return *component;
}
inline void Destroy(Object& object, float delay = 0.0f) { Runtime::Current().Destroy(object, delay); }
inline void DontDestroyOnLoad(GameObject& object) { Runtime::Current().DontDestroyOnLoad(object); }
template <class T> [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) {
    return Runtime::Current().FindObjectOfType<T>(includeInactive);
}
template <class T> [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Runtime::Current().FindObjectsOfType<T>(includeInactive);
}

} // namespace Engine

// The runtime: object lifecycle, the frame loop and scene loading.
#include "Engine/Core/Runtime.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <limits>
#include <stdexcept>

#include "Engine/Core/HierarchyVersion.h"
#include "Engine/Debug/Log.h"
#include "Engine/Storage/DataFolder.h"
#include "Engine/Storage/KeyValueStore.h"

namespace Engine {

// Makes a runtime current for the duration of a call into it.
class Runtime::CurrentGuard {
public:
    // The initializer saves the old value before the body overwrites it, so guards nest: a call
    // into runtime B from a hook of runtime A puts A back when it returns, also when it leaves by
    // an exception.
    explicit CurrentGuard(Runtime* runtime) : _previous(_current) { _current = runtime; }
    ~CurrentGuard() { _current = _previous; }
    CurrentGuard(const CurrentGuard&) = delete;
    CurrentGuard& operator=(const CurrentGuard&) = delete;

private:
    Runtime* _previous;
};

namespace {
// Counting starts at 1 because the per-thread cache in findSystem begins with serial 0, which must
// match no runtime.
std::atomic<uint64_t> gNextRuntimeSerial{1}; // runtimes are made on several threads
}

// Members are built in the order the header declares them: _settings takes the argument first, so
// the seed is read from the member, and _time exists before _routines is given its clock and frame
// count.
Runtime::Runtime(RuntimeSettings settings)
    : _settings(std::move(settings)), _serial(gNextRuntimeSerial++), _random(_settings.seed),
      _routines(_time.time, _time.frameCount) {
    // The fixed loop in Step advances its clock by this amount; a step of zero would leave that
    // loop running forever.
    assert(_settings.fixedDeltaTime > 0.0f);
    _time.fixedDeltaTime = _settings.fixedDeltaTime;
    if (!_settings.dataDir.empty()) {
        // The error_code overload reports failure here instead of throwing, so a folder that
        // cannot be made is logged and construction goes on.
        std::error_code ec;
        std::filesystem::create_directories(_settings.dataDir, ec);
        if (ec) Debug::LogError("cannot create the data folder " + _settings.dataDir.string() + ": " + ec.message());
        else RemoveStaleTemporaries(_settings.dataDir); // what writes killed by an earlier run left behind
    }
    // Both scenes exist from here on, since ForEachObject dereferences them unconditionally.
    // Neither comes from a registered builder, hence the index -1.
    _active = std::make_unique<Scene>(*this, -1, "Untitled");
    _persistent = std::make_unique<Scene>(*this, -1, "DontDestroyOnLoad");
    // Unlike a CurrentGuard, this lasts as long as the runtime does; the destructor puts the
    // earlier runtime back.
    _previousCurrent = _current;
    _current = this;
}

// Teardown goes from the hooks inward: quit hooks while both scenes are whole, then the destroy
// hooks scene by scene, then the memory DestroyImmediate set aside. The store goes last, so what
// those hooks wrote to it is still flushed. The guard lets the hooks reach this runtime through
// the static façades.
Runtime::~Runtime() {
    {
        CurrentGuard guard(this);
        ForEachObject(
            [](GameObject& go) {
                for (auto& c : go.components())
                    if (c->_awoken) ComponentHooks::ApplicationQuit(*c);
            },
            true);
        DestroyScene(*_active);
        DestroyScene(*_persistent);
        FreeReleased();
        _prefs.reset(); // flushes
    }
    // If a newer runtime was made on this thread and is still current, it stays current.
    if (_current == this) _current = _previousCurrent;
}

// The store is made on the first request, which is why Step tests _prefs before asking whether it
// is dirty.
KeyValueStore& Runtime::prefs() {
    if (!_prefs)
        _prefs = std::make_unique<KeyValueStore>(_settings.dataDir.empty() ? std::filesystem::path{}
                                                                           : _settings.dataDir / kPrefsFileName);
    return *_prefs;
}

void Runtime::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    // Registering an index again replaces its name and builder.
    _builders[buildIndex] = SceneEntry{std::move(name), std::move(builder)};
}

void Runtime::LoadScene(int buildIndex) {
    // There is a single pending slot, so the last request of a frame wins: LoadScene(1) followed
    // by LoadScene(2) loads 2. An unregistered index is reported when the load is carried out, not
    // here.
    if (_inFrame) _pendingLoad = buildIndex;
    else LoadNow(buildIndex);
}

void Runtime::LoadNow(int buildIndex) {
    CurrentGuard guard(this);
    // Looked up before anything is destroyed, so an unknown index leaves the active scene
    // untouched.
    auto it = _builders.find(buildIndex);
    if (it == _builders.end()) {
        Debug::LogError("no scene is registered under build index " + std::to_string(buildIndex));
        return;
    }
    // The old scene is torn down while _active still points to it, so its destroy hooks see it as
    // the active scene. The new one is made afterwards.
    DestroyScene(*_active);
    _active = std::make_unique<Scene>(*this, buildIndex, it->second.name);
    // Declared after the guard and therefore closed before it: the components the builder made
    // wake on return from this function, with this runtime still current. By then _buildScene is
    // null, but _active already names the new scene, so parentless objects made in an Awake land
    // there too.
    BuildScope scope(*this);
    _buildScene = _active.get();
    ComponentHooks::Guarded([&] { it->second.builder(*_active); });
    _buildScene = nullptr;
}

void Runtime::DestroyScene(Scene& scene) {
    // The whole scene is frozen before the first hook runs: nothing moves in or out of it.
    scene._unloading = true;
    scene.ForEachObject([](GameObject& go) { go._beingDestroyed = true; });
    for (GameObject* root : scene.rootObjects()) {
        // Setting the flag here makes a later Destroy of the same root return early instead of
        // queuing it again.
        root->_destroyRequested = true;
        _destroyQueue.emplace_back(root);
    }
    // This drains the whole queue, including objects and components that were waiting in it before
    // the scene's roots were added.
    RunDestruction();
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
    // Survival is decided per tree: asking for a child moves its root and everything below that
    // root.
    GameObject& root = object.transform().root().gameObject();
    if (root._beingDestroyed) {
        Debug::LogError("DontDestroyOnLoad: '" + root.name() + "' is being destroyed and cannot be kept");
        return;
    }
    if (&root.scene() == _persistent.get()) return;
    root.scene().RemoveRoot(root);
    root.MoveToScene(*_persistent);
    _persistent->AddRoot(root);
}

void Runtime::SetFocused(bool focused) {
    if (_focused == focused) return;
    // Stored before the hooks run, so that focused() gives them the new state, and a repeated call
    // with the same value from a hook returns at once.
    _focused = focused;
    CurrentGuard guard(this);
    ForEachObject(
        [focused](GameObject& go) {
            for (auto& c : go.components())
                if (c->isActiveAndEnabled()) ComponentHooks::ApplicationFocus(*c, focused);
        },
        false);
}

// Scopes are counted: an Instantiate inside a scene builder raises the depth to 2, and closing it
// wakes nothing until the builder's own scope brings the count to 0.
Runtime::BuildScope::BuildScope(Runtime& runtime) : _runtime(runtime) { ++_runtime._buildDepth; }

Runtime::BuildScope::~BuildScope() {
    if (--_runtime._buildDepth > 0) return;
    std::vector<GameObject*> tops;
    // The list is taken out first because an Awake may call Instantiate. With the depth back at 0
    // that opens a new outermost build, which fills _buildTops and wakes its own objects while
    // this list is still being walked.
    tops.swap(_runtime._buildTops);
    _runtime.WakeBuilt(tops);
}

GameObject& Runtime::CreateObject(std::string name, Transform* parent) {
    // A parent decides the scene; without one, the scene under construction comes before the
    // active one.
    Scene& scene = parent ? parent->gameObject().scene() : (_buildScene ? *_buildScene : *_active);
    return MakeObject(scene, std::move(name), parent);
}

GameObject& Runtime::CreateObjectIn(Scene& scene, std::string name) { return MakeObject(scene, std::move(name), nullptr); }

GameObject& Runtime::MakeObject(Scene& scene, std::string name, Transform* parent) {
    // Refused: the destroy pass has already taken the subtree it would join (Component.h, 5).
    if (parent && parent->gameObject()._beingDestroyed)
        throw std::logic_error("cannot create '" + name + "' under '" + parent->gameObject().name() +
                               "', which is being destroyed: create it under a live parent or at the root of a scene");
    if (!parent && scene._unloading)
        throw std::logic_error("cannot create '" + name + "' in the scene '" + scene.name() +
                               "', which is being unloaded: create it under an object that survives the load");
    std::unique_ptr<GameObject> made(new GameObject(*this, scene, std::move(name)));
    GameObject& go = *made;
    // The object remembers its slot in the pool, so removal needs no search. Whatever swaps
    // entries of _objects has to update this index.
    go._poolIndex = _objects.size();
    _objects.push_back(std::move(made));
    // While this is set, attaching, enabling or activating components wakes nothing. Only the top
    // of a new tree goes into _buildTops: for A with child B made in the same build, A alone is
    // listed, whereas a new child of an already live object is listed itself.
    go._underConstruction = _buildDepth > 0;
    go._transform.AttachTo(parent, -1);
    go._activeInHierarchy = !parent || parent->gameObject()._activeInHierarchy;
    // The build wakes what it made from the topmost new objects down.
    if (go._underConstruction && !(parent && parent->gameObject()._underConstruction)) _buildTops.push_back(&go);
    return go;
}

GameObject& Runtime::Instantiate(const Template& templ, Vector3 position, Quaternion rotation, Transform* parent) {
    CurrentGuard guard(this);
    // The scope closes on return, after the pose is set and the template built, so Awake and
    // OnEnable see the finished object in its place. Inside another build the waking is left to
    // the outer scope.
    BuildScope scope(*this);
    GameObject& root = CreateObject(templ.name(), parent);
    root.transform().SetPositionAndRotation(position, rotation);
    ComponentHooks::Guarded([&] { templ.Build(root); });
    return root;
}

void Runtime::Destroy(Object& object, float delay) {
    if (dynamic_cast<Transform*>(&object)) {
        Debug::LogError("a transform cannot be destroyed; destroy its object instead");
        return;
    }
    if (delay > 0.0f) {
        // A handle is kept instead of a pointer because the object may go by other means before
        // its time. _destroyRequested stays unset, so a plain Destroy in the meantime still takes
        // effect. At game time 10, a delay of 2 falls due at 12.
        _delayed.push_back({_time.time + delay, Handle<Object>(&object)});
        _nextDelayed = std::min(_nextDelayed, _delayed.back().time);
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        // The flag keeps an object from being queued twice, however often it is destroyed before
        // the queue is drained.
        if (go->_destroyRequested) return;
        go->_destroyRequested = true;
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (c->_destroyRequested) return;
        c->_destroyRequested = true;
    }
    _destroyQueue.emplace_back(&object);
}

// TearDown runs the hooks and collects the subtree; the loop then blanks the handles and moves
// ownership from the pool to _released. The memory has to outlive this call because a pass, or a
// list of components being woken, may still hold raw pointers into it.
void Runtime::DestroyImmediate(GameObject& object) {
    if (object._beingDestroyed) return;
    CurrentGuard guard(this);
    std::vector<GameObject*> taken;
    TearDown(object, taken);
    for (GameObject* go : taken) {
        if (go->_released) continue; // a hook of the subtree handed an ancestor over already
        go->_released = true;
        // Marked after the hooks have run, not before, so that handles to the subtree still
        // resolve inside OnDisable and OnDestroy.
        go->MarkDestroyed();
        go->_transform.MarkDestroyed();
        for (auto& c : go->_components) c->MarkDestroyed();
        // Out of the pool now (objectCount() no longer counts it); freed after the frame's passes.
        std::size_t index = go->_poolIndex;
        assert(index < _objects.size() && _objects[index].get() == go);
        // The last pool entry takes the vacated slot and learns its new index. If the object is
        // itself the last, the swap changes nothing and the same index is written back.
        std::swap(_objects[index], _objects.back());
        _objects[index]->_poolIndex = index;
        _released.push_back(std::move(_objects.back()));
        _objects.pop_back();
    }
}

void Runtime::OnComponentAttached(Component& component) {
    GameObject& go = component.gameObject();
    if (go._underConstruction || !go._activeInHierarchy) return; // wakes with its build or activation
    CurrentGuard guard(this);
    Wake(component);
}

// Brings a component as far as its state allows: Awake, OnEnable, then a place in the Start queue.
// It may be called again at any stage, since each flag is set before its hook runs and a
// re-entrant call skips what has begun. Destruction, activity and enabling are tested again after
// a hook, because the hook may have changed them.
void Runtime::Wake(Component& c) {
    if (c._destroyed) return;
    if (!c._awoken) {
        c._awoken = true;
        ComponentHooks::Guarded([&] { c.Awake(); });
    }
    // Awake has run by now even for a disabled component; what follows waits until it is enabled
    // on an active object.
    if (c._destroyed || !c.gameObject()._activeInHierarchy || !c._enabled) return;
    if (!c._enableCalled) {
        c._enableCalled = true;
        ComponentHooks::Guarded([&] { c.OnEnable(); });
    }
    // _enabled is read once more because OnEnable may have switched the component off; it is then
    // queued when it is next enabled.
    if (!c._started && !c._startQueued && c._enabled) {
        c._startQueued = true;
        _pendingStart.push_back(&c);
    }
    // Both fields are masks of hooks, so this is true if the component is parked, or about to be,
    // in at least one per-frame list.
    if (c._parking | c._parked) Rejoin(c);
}

void Runtime::Disable(Component& c) {
    // OnDisable is paired with OnEnable: a component that was not enabled gets no call. The
    // per-frame lists are left alone here; the next pass that meets the sleeping component parks
    // it.
    if (!c._enableCalled) return;
    c._enableCalled = false;
    ComponentHooks::Guarded([&] { c.OnDisable(); });
}

void Runtime::SortByExecutionOrder(std::vector<Component*>& components) {
    // Compares the order alone, so that a stable sort keeps equal components as they were
    // collected. Collected as A(0), B(0), C(-10), they wake as C, A, B.
    auto earlier = [](const Component* a, const Component* b) { return a->_order < b->_order; };
    // Mostly in order already (nearly all at the default order): then the sort and its buffer
    // are spared.
    if (!std::is_sorted(components.begin(), components.end(), earlier))
        std::stable_sort(components.begin(), components.end(), earlier);
}

// Collects first and wakes afterwards, so the execution order holds across the whole build and not
// just within one object. The flags of all the objects are cleared before the first Awake; a
// component that an Awake attaches to an active sibling therefore wakes at once.
void Runtime::WakeBuilt(const std::vector<GameObject*>& tops) {
    std::vector<Component*> components;
    for (GameObject* top : tops) {
        top->ForEachInHierarchy([&](GameObject& go) {
            go._underConstruction = false;
            if (!go._activeInHierarchy) return;
            for (auto& c : go._components) components.push_back(c.get());
        });
    }
    SortByExecutionOrder(components);
    CurrentGuard guard(this);
    // An earlier hook may have deactivated or destroyed a later entry. The first is tested here,
    // the second at the top of Wake.
    for (Component* c : components)
        if (c->gameObject()._activeInHierarchy) Wake(*c);
}

void Runtime::OnActiveChanged(GameObject& first, bool active) {
    // `first` is the topmost object whose state changed; its subtree holds the rest.
    std::vector<Component*> components;
    first.ForEachInHierarchy([&](GameObject& go) {
        // Skips objects whose state did not follow the change, such as a child that is switched
        // off itself under a parent being activated.
        if (go._underConstruction || go._activeInHierarchy != active) return;
        for (auto& c : go._components) components.push_back(c.get());
    });
    CurrentGuard guard(this);
    if (active) {
        SortByExecutionOrder(components);
        for (Component* c : components)
            if (c->gameObject()._activeInHierarchy) Wake(*c);
    } else {
        for (Component* c : components) {
            // OnDisable comes before StopAll, so routines started from that hook are stopped as
            // well.
            Disable(*c);
            _routines.StopAll(*c);
        }
    }
}

void Runtime::OnEnabledChanged(Component& c) {
    GameObject& go = c.gameObject();
    if (go._underConstruction || !go._activeInHierarchy || c._destroyed) return;
    CurrentGuard guard(this);
    // Disabling a single component does not stop its routines here, unlike deactivating its
    // object.
    if (c._enabled) Wake(c);
    else Disable(c);
}

// The order on which the binary searches over the per-frame lists rely, so neither field may
// change while a component is listed. Order -5 with sequence 12 comes before order 0 with sequence
// 7, which comes before order 0 with sequence 9.
bool Runtime::RunsBefore(const Component* x, const Component* y) {
    return x->_order != y->_order ? x->_order < y->_order : x->_sequence < y->_sequence;
}

// The standard heap functions keep the greatest element in front; with the arguments swapped, that
// is the component due soonest.
bool Runtime::RunsAfter(const Component* x, const Component* y) { return RunsBefore(y, x); }

// Called from RunStarts once Start has run, so no per-frame hook comes before Start. That step
// lies outside the passes, which is why inserting here cannot shift a list that is being walked.
void Runtime::Schedule(Component& c) {
    auto insert = [&c](std::vector<Component*>& list) {
        list.insert(std::upper_bound(list.begin(), list.end(), &c, RunsBefore), &c);
    };
    if (c._overrides & Component::kFixedUpdate) insert(_fixedList);
    if (c._overrides & Component::kUpdate) insert(_updateList);
    if (c._overrides & Component::kLateUpdate) insert(_lateList);
    if (c._overrides & Component::kOnGUI) insert(_guiList);
}

void Runtime::RunStarts() {
    // Start may create or enable further components. They go into a fresh _pendingStart and are
    // started in the next round of this loop, still in the same frame.
    while (!_pendingStart.empty()) {
        std::vector<Component*> batch;
        batch.swap(_pendingStart);
        std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
            return a->_order != b->_order ? a->_order < b->_order : a->_sequence < b->_sequence;
        });
        for (Component* c : batch) {
            // Cleared before the test, so that a component skipped for being asleep can be queued
            // again by Wake.
            c->_startQueued = false;
            if (c->_started || !c->isActiveAndEnabled()) continue; // queued again when enabled
            c->_started = true;
            ComponentHooks::Guarded([c] { c->Start(); });
            // A component that disabled itself in Start is scheduled all the same; the passes park
            // it.
            if (!c->_destroyed) Schedule(*c);
        }
    }
}

std::vector<Component*>& Runtime::RejoiningOf(unsigned hook) {
    switch (hook) {
    case Component::kFixedUpdate: return _rejoinFixed;
    case Component::kUpdate: return _rejoinUpdate;
    default: return _rejoinLate;
    }
}

void Runtime::CallHook(Component& c, unsigned hook) {
    ComponentHooks::Guarded([&c, hook] {
        switch (hook) {
        case Component::kFixedUpdate: c.FixedUpdate(); break;
        case Component::kUpdate: c.Update(); break;
        case Component::kLateUpdate: c.LateUpdate(); break;
        default: break;
        }
    });
}

// Decides separately for each hook where a woken component goes. Clearing the _parked bit is what
// stops it from being added twice if it sleeps and wakes again.
void Runtime::Rejoin(Component& c) {
    for (unsigned hook : {Component::kFixedUpdate, Component::kUpdate, Component::kLateUpdate}) {
        const auto bit = static_cast<unsigned char>(hook);
        if (c._parking & bit) {
            c._parking = static_cast<unsigned char>(c._parking & ~bit); // still in the list: it stays
        } else if (c._parked & bit) {
            c._parked = static_cast<unsigned char>(c._parked & ~bit);
            if (_passHook != hook) {
                // Another pass, or none, is running: the component waits for its own list's next
                // pass. If an Update wakes a component parked from LateUpdate, it still runs in
                // this frame's LateUpdate.
                RejoiningOf(hook).push_back(&c);
            } else if (_passCursor && RunsBefore(&c, _passCursor)) {
                _passJoined.push_back(&c); // the pass is past its place: from the next pass on
            } else {
                // Its turn is still to come, or the pass has not reached its first component, so
                // it runs within this pass.
                _passAhead.push_back(&c);
                std::push_heap(_passAhead.begin(), _passAhead.end(), RunsAfter);
            }
        }
    }
}

// Works from the back so that no unread entry is overwritten. With list 1 4 6 and joining 3 5, the
// places are 1 and 2: 6 moves to the end, 5 goes before it, 4 moves up one, 3 goes in at index 1,
// giving 1 3 4 5 6. The list must be sorted already.
void Runtime::MergeInto(std::vector<Component*>& list, std::vector<Component*>& joining) {
    // Each place found by a binary search and the list moved up once: a merge would read every
    // listed component, thousands of cache misses for a few joining.
    std::sort(joining.begin(), joining.end(), RunsBefore);
    std::vector<std::size_t> places(joining.size());
    for (std::size_t k = 0; k < joining.size(); ++k)
        places[k] = static_cast<std::size_t>(std::upper_bound(list.begin(), list.end(), joining[k], RunsBefore) - list.begin());
    std::size_t read = list.size();
    list.resize(list.size() + joining.size());
    std::size_t write = list.size();
    for (std::size_t k = joining.size(); k-- > 0;) {
        const auto from = static_cast<std::ptrdiff_t>(places[k]), to = static_cast<std::ptrdiff_t>(read);
        std::move_backward(list.begin() + from, list.begin() + to, list.begin() + static_cast<std::ptrdiff_t>(write));
        write -= read - places[k];
        read = places[k];
        list[--write] = joining[k];
    }
    joining.clear();
}

// Closes the gaps in one sweep and leaves the entries before the first place untouched. From a b c
// d e with places 1 and 3, c moves to index 1, e to index 2, and the list is cut to a c e.
void Runtime::RemoveAt(std::vector<Component*>& list, const std::vector<std::size_t>& places) {
    if (places.empty()) return;
    std::size_t write = places.front();
    for (std::size_t k = 0; k < places.size(); ++k) {
        const std::size_t end = k + 1 < places.size() ? places[k + 1] : list.size();
        for (std::size_t read = places[k] + 1; read < end; ++read) list[write++] = list[read];
    }
    list.resize(write);
}

void Runtime::RunWokenBefore(const Component* next, unsigned hook) {
    const auto bit = static_cast<unsigned char>(hook);
    // The heap is looked at afresh each round, because the hook just called may have woken more
    // components that belong before next.
    while (!_passAhead.empty() && (!next || RunsBefore(_passAhead.front(), next))) {
        std::pop_heap(_passAhead.begin(), _passAhead.end(), RunsAfter); // the soonest first
        Component* c = _passAhead.back();
        _passAhead.pop_back();
        // Moved along even for entries that are then skipped, so that Rejoin compares later
        // wakings with the point the pass has really reached.
        _passCursor = c;
        if (c->_destroyed || !(c->_overrides & hook)) continue;
        if (!c->isActiveAndEnabled()) {
            // It is in no list at this moment, so it goes straight to parked, without the parking
            // stage that RunPass uses for listed components.
            c->_parked = static_cast<unsigned char>(c->_parked | bit); // asleep again before its turn
            continue;
        }
        _passJoined.push_back(c);
        CallHook(*c, hook);
    }
}

// Walks one list in order, fitting in components woken on the way. The list keeps its size and
// places throughout the loop: sleepers and components without the hook are noted in leaving,
// newcomers in _passJoined, and both are applied at the end. Destroyed entries stay until
// CompactLists takes them out.
void Runtime::RunPass(std::vector<Component*>& list, unsigned hook) {
    const auto bit = static_cast<unsigned char>(hook);
    if (std::vector<Component*>& rejoining = RejoiningOf(hook); !rejoining.empty()) {
        std::erase_if(rejoining, [](const Component* c) { return c->_destroyed; });
        MergeInto(list, rejoining);
    }
    _passHook = hook;
    _passCursor = nullptr;
    // The places of the components that leave the list after the pass: kept here, so that taking
    // them out reads none of the others.
    std::vector<std::size_t>& leaving = _passLeaving;
    leaving.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Thousands of components lie all over memory and each hook is a call the processor
        // cannot look past: the ones a few ahead (their first three lines: the pass's flags and
        // the hook's first fields), and then their objects (flags, then the transform), are
        // fetched meanwhile.
        if (i + kPrefetchAhead < list.size()) {
            const char* ahead = reinterpret_cast<const char*>(list[i + kPrefetchAhead]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
            __builtin_prefetch(ahead + 128);
        }
        // The look-ahead is staggered, since each step follows a pointer fetched by the one
        // before: components 8 ahead, their objects 4 ahead, the transform's parent 2 ahead.
        if (i + kPrefetchAhead / 2 < list.size()) {
            const char* object = reinterpret_cast<const char*>(list[i + kPrefetchAhead / 2]->_gameObject);
            __builtin_prefetch(object);
            __builtin_prefetch(object + 64);
        }
        // A world pose read below a parent brings the parent's up to date first.
        if (i + kPrefetchAhead / 4 < list.size()) {
            const Transform& transform = list[i + kPrefetchAhead / 4]->_gameObject->_transform;
            if (transform._parent) __builtin_prefetch(transform._parent);
        }
        Component* c = list[i];
        if (!_passAhead.empty()) RunWokenBefore(c, hook);
        _passCursor = c;
        if (!(c->_overrides & hook)) {
            leaving.push_back(i);
            continue;
        }
        if (!c->isActiveAndEnabled()) {
            // Out of the list until it wakes (Wake calls Rejoin): a battle's thousands of hidden
            // objects (the units' badges) would otherwise cost a cache miss or two each a frame.
            if (!c->_destroyed) {
                // Parking means asleep but still listed. If the component wakes before the pass
                // ends, Rejoin just clears the bit and its entry stays.
                c->_parking = static_cast<unsigned char>(c->_parking | bit);
                leaving.push_back(i);
            }
            continue;
        }
        CallHook(*c, hook);
        // The hook's bit can be cleared during the call itself, so it is tested again afterwards.
        if (!(c->_overrides & hook)) leaving.push_back(i);
    }
    // Runs what is left in the heap: components ordered after the last listed one. From the next
    // line on, wakings go to the rejoin lists.
    RunWokenBefore(nullptr, hook);
    _passHook = 0;
    _passCursor = nullptr;
    if (!leaving.empty()) {
        // Returning true strikes the place from leaving, which keeps the component in the list;
        // returning false lets it go. The places stay in increasing order, as RemoveAt requires.
        std::erase_if(leaving, [&list, hook, bit](std::size_t i) {
            Component* c = list[i];
            const bool parking = c->_parking & bit;
            c->_parking = static_cast<unsigned char>(c->_parking & ~bit);
            if (!(c->_overrides & hook)) return false; // its class has no such hook: gone for good
            if (!parking) return true;                 // woken again while still listed: it stays
            c->_parked = static_cast<unsigned char>(c->_parked | bit);
            return false;
        });
        RemoveAt(list, leaving);
    }
    // Merged after the removal, because the places in leaving refer to the list as it was during
    // the pass.
    if (!_passJoined.empty()) {
        std::erase_if(_passJoined, [hook](const Component* c) { return c->_destroyed || !(c->_overrides & hook); });
        MergeInto(list, _passJoined);
    }
}

void Runtime::RunGui() {
    if (_guiList.empty()) return;
    std::vector<InputEvent> events = _input.frameEvents();
    // The repaint comes last, after the input has been handled: with two input events, a component
    // gets three OnGUI calls.
    events.push_back(InputEvent{InputEvent::Type::Repaint, KeyCode::None, _input.mousePosition()});
    bool dropped = false;
    for (const InputEvent& event : events) {
        for (std::size_t i = 0; i < _guiList.size(); ++i) {
            Component* c = _guiList[i];
            // Sleeping components are passed over but remain listed; this list takes no part in
            // parking.
            if (!(c->_overrides & Component::kOnGUI) || !c->isActiveAndEnabled()) continue;
            ComponentHooks::Guarded([c, &event] { c->OnGUI(event); });
            if (!(c->_overrides & Component::kOnGUI)) dropped = true;
        }
    }
    if (dropped) std::erase_if(_guiList, [](const Component* c) { return !(c->_overrides & Component::kOnGUI); });
}

void Runtime::RunDestruction() {
    CurrentGuard guard(this);
    // Most frames nothing is due: the list (hundreds in a battle, and a handle each) is not read.
    if (!_delayed.empty() && _nextDelayed <= _time.time) {
        auto due = [this](const DelayedDestroy& d) { return d.time <= _time.time; };
        for (DelayedDestroy& d : _delayed)
            if (due(d) && d.object) Destroy(*d.object.get());
        std::erase_if(_delayed, [&](const DelayedDestroy& d) { return due(d) || !d.object; });
        _nextDelayed = std::numeric_limits<double>::infinity();
        for (const DelayedDestroy& d : _delayed) _nextDelayed = std::min(_nextDelayed, d.time);
    }
    // Destroy hooks may queue more objects; they are handled in a further round, within the same
    // call.
    while (!_destroyQueue.empty()) {
        std::vector<Handle<Object>> queue;
        queue.swap(_destroyQueue);
        std::vector<GameObject*> objects;       // whole subtrees, to free
        std::vector<Component*> components;     // single components, to free
        for (const Handle<Object>& h : queue) {
            Object* o = h.get();
            // The handle reads empty if DestroyImmediate took the object after it was queued.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                TearDown(*go, objects);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                Disable(*c);
                DestroyNow(*c);
                components.push_back(c);
            }
        }
        // Must come before anything is freed, since it reads the order and flags of the destroyed
        // components.
        CompactLists();
        for (Component* c : components) {
            // Single components are freed before whole objects: the owner is read here and may
            // itself be in this batch.
            auto& owned = c->_gameObject->_components;
            std::erase_if(owned, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            HierarchyVersion::Raise();
        }
        // Objects freed below may have been queued twice (a subtree and its root): dedupe. A hook
        // may have handed some to DestroyImmediate (an ancestor of theirs): those go with it.
        std::sort(objects.begin(), objects.end());
        objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
        for (GameObject* go : objects)
            if (!go->_released) FreeObject(*go);
    }
}

void Runtime::TearDown(GameObject& root, std::vector<GameObject*>& taken) {
    // Marked before any hook runs, so that no hook can grow the subtree or move a part of it in
    // or out: what is collected here is exactly what goes.
    std::vector<GameObject*> subtree;
    root.ForEachInHierarchy([&](GameObject& g) {
        g._beingDestroyed = true;
        subtree.push_back(&g);
    });
    // Two separate sweeps: OnDisable has run across the whole subtree before the first OnDestroy.
    for (GameObject* g : subtree)
        for (auto& c : g->_components) Disable(*c);
    for (GameObject* g : subtree)
        for (auto& c : g->_components) DestroyNow(*c);
    // Detached after the hooks, so they can still see where the root was attached. The collected
    // objects are handed to the caller, which decides when to free them.
    root._transform.Detach();
    taken.insert(taken.end(), subtree.begin(), subtree.end());
}

// Marks the component and runs its last hook, but takes it out of no list, because a pass may be
// walking one. The flag is set before OnDestroy, so a nested call for the same component returns
// at once. One that never woke gets no OnDestroy.
void Runtime::DestroyNow(Component& c) {
    if (c._destroyed) return;
    _routines.StopAll(c);
    c._destroyed = true;
    _listsNeedCompaction = true;
    _destroyedSinceCompaction.push_back(&c);
    if (c._awoken) ComponentHooks::Guarded([&] { c.OnDestroy(); });
}

void Runtime::FreeObject(GameObject& go) {
    std::size_t index = go._poolIndex;
    assert(index < _objects.size() && _objects[index].get() == &go);
    if (index + 1 != _objects.size()) {
        std::swap(_objects[index], _objects.back());
        _objects[index]->_poolIndex = index;
    }
    // Dropping the pool's entry frees the object, so the reference passed in is dead from here on.
    _objects.pop_back();
}

void Runtime::FreeReleased() {
    if (_released.empty()) return;
    CompactLists(); // the lists may still name their components
    _released.clear();
}

void Runtime::CompactLists() {
    if (!_listsNeedCompaction) return;
    _listsNeedCompaction = false;
    std::vector<Component*> gone;
    gone.swap(_destroyedSinceCompaction);
    std::sort(gone.begin(), gone.end(), RunsBefore);
    auto dead = [](const Component* c) { return c->_destroyed; };
    // A few among thousands are found by their place in the sorted list, so that the others (all
    // over memory) are not read; many at once, by reading them all.
    auto compact = [&](std::vector<Component*>& list) {
        // With 10 destroyed components, a list of up to 160 is read through; one of 1000 is
        // searched instead.
        if (gone.size() * 16 >= list.size()) {
            std::erase_if(list, dead);
            return;
        }
        std::vector<std::size_t> places;
        for (const Component* c : gone) {
            auto it = std::lower_bound(list.begin(), list.end(), c, RunsBefore);
            // A destroyed component need not be in this list, so the match is checked. As gone is
            // sorted in the same order as the list, the places come out increasing.
            if (it != list.end() && *it == c) places.push_back(static_cast<std::size_t>(it - list.begin()));
        }
        RemoveAt(list, places);
    };
    compact(_fixedList);
    compact(_updateList);
    compact(_lateList);
    compact(_guiList);
    // These lists are not kept sorted, so they are read through. _passAhead and _passJoined need
    // no cleaning, being empty once a pass has ended.
    std::erase_if(_pendingStart, dead);
    std::erase_if(_rejoinFixed, dead);
    std::erase_if(_rejoinUpdate, dead);
    std::erase_if(_rejoinLate, dead);
}

void Runtime::Step(float deltaTime) {
    CurrentGuard guard(this);
    _inFrame = true;

    _time.frameCount += 1;
    // Bounds game time alone; the unscaled values take deltaTime as given. With a maximum of 0.1
    // and a time scale of 2, a frame of 0.5 s advances game time by 0.2 s.
    float dt = std::clamp(deltaTime, 0.0f, _time.maximumDeltaTime);
    _time.unscaledDeltaTime = deltaTime;
    _time.unscaledTime += deltaTime;
    _time.deltaTime = dt * _time.timeScale;
    _time.time += _time.deltaTime;

    _input.BeginFrame(_time.frameCount);

    // Kept aside because the fixed steps overwrite time and deltaTime, so that code running in
    // them reads the fixed clock.
    const double frameTime = _time.time;
    const float frameDelta = _time.deltaTime;
    // The small tolerance absorbs rounding: with the fixed clock at 0.04 and the frame at
    // 0.05999999, the step to 0.06 is still taken. At 1/60 s a frame and 0.02 s a step, the first
    // frame runs no fixed step and the second runs one.
    while (_time.fixedTime + _time.fixedDeltaTime <= frameTime + 1e-7) {
        _time.fixedTime += _time.fixedDeltaTime;
        _time.time = _time.fixedTime;
        _time.deltaTime = _time.fixedDeltaTime;
        _time.inFixedStep = true;
        RunPass(_fixedList, Component::kFixedUpdate);
        ForEachSystem([this](EngineSystem& s) { s.FixedStep(_time.fixedDeltaTime); });
        _time.inFixedStep = false;
    }
    _time.time = frameTime;
    _time.deltaTime = frameDelta;

    RunStarts();
    RunPass(_updateList, Component::kUpdate);
    _routines.Tick();
    ForEachSystem([this](EngineSystem& s) { s.AfterUpdate(_time.deltaTime); });
    RunPass(_lateList, Component::kLateUpdate);
    RunGui();
    RunDestruction();
    FreeReleased();
    if (_pendingLoad) {
        int index = *_pendingLoad;
        // Emptied before loading: _inFrame is still set, so a LoadScene called while the new scene
        // wakes is stored for the end of the next frame and must not be wiped.
        _pendingLoad.reset();
        LoadNow(index);
    }
    ForEachSystem([](EngineSystem& s) { s.EndOfFrame(); });
    // Placed after destruction and loading, so values their hooks wrote are flushed in the same
    // frame.
    if (_prefs && _prefs->dirty()) _prefs->Flush();

    _inFrame = false;
}

template <class Fn> void Runtime::ForEachSystem(Fn&& fn) {
    // The list does not change during the pass: systems made meanwhile join after it.
    _steppingSystems = true;
    for (const auto& system : _systems) ComponentHooks::Guarded([&] { fn(*system); });
    _steppingSystems = false;
    JoinSystems();
}

void Runtime::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
    // Entered in the map at once, so findSystem returns the system even while it waits to join.
    _systemsByType[type] = system.get();
    _joiningSystems.push_back(std::move(system));
    if (!_steppingSystems) JoinSystems();
}

void Runtime::JoinSystems() {
    std::vector<std::unique_ptr<EngineSystem>> joining;
    joining.swap(_joiningSystems);
    for (auto& system : joining) {
        const int order = system->StepOrder();
        // Goes before the first system with a greater order and thus behind those with an equal
        // one: into orders 10, 20, 30 a second 20 is placed just before 30.
        auto at = std::find_if(_systems.begin(), _systems.end(), [order](const auto& s) { return s->StepOrder() > order; });
        _systems.insert(at, std::move(system));
    }
}

void Runtime::StepFrames(int frames) {
    // A target of 50 gives steps of 0.02 s; zero or a negative target falls back to 1/60 s.
    float dt = _time.targetFrameRate > 0 ? 1.0f / static_cast<float>(_time.targetFrameRate) : 1.0f / 60.0f;
    for (int i = 0; i < frames; ++i) Step(dt);
}

} // namespace Engine

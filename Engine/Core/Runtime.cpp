// The runtime: object lifecycle, the frame loop and scene loading.
#include "Engine/Core/Runtime.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "Engine/Debug/Log.h"
#include "Engine/Storage/DataFolder.h"
#include "Engine/Storage/KeyValueStore.h"

namespace Engine {
namespace {

Runtime* gCurrent = nullptr;

// Makes a runtime current for the duration of a call into it.
class CurrentGuard {
public:
    explicit CurrentGuard(Runtime* runtime) : _previous(gCurrent) { gCurrent = runtime; }
    ~CurrentGuard() { gCurrent = _previous; }
    CurrentGuard(const CurrentGuard&) = delete;
    CurrentGuard& operator=(const CurrentGuard&) = delete;

private:
    Runtime* _previous;
};

} // namespace

// --- Component and GameObject members that need the runtime.

Transform& Component::transform() const { return _gameObject->transform(); }
Runtime& Component::runtime() const { return _gameObject->runtime(); }
const std::string& Component::name() const { return _gameObject->name(); }
const std::string& Component::tag() const { return _gameObject->tag(); }
bool Component::CompareTag(std::string_view tag) const { return _gameObject->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    runtime().OnEnabledChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_gameObject->activeInHierarchy()) {
        Debug::LogError("a routine cannot start on the inactive object " + _gameObject->name());
        return {};
    }
    return runtime().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& routine) { runtime().routines().Stop(routine); }
void Component::StopAllRoutines() { runtime().routines().StopAll(*this); }

const FieldTable& Component::declaredFields() const {
    static const FieldTable empty;
    return _fields ? *_fields : empty;
}

void LogException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
    } catch (...) {
        Debug::LogError("unknown error");
    }
}

void ComponentHooks::TriggerEnter(Component& c, Collider& o) { Guarded([&] { c.OnTriggerEnter(o); }); }
void ComponentHooks::TriggerStay(Component& c, Collider& o) { Guarded([&] { c.OnTriggerStay(o); }); }
void ComponentHooks::TriggerExit(Component& c, Collider& o) { Guarded([&] { c.OnTriggerExit(o); }); }
void ComponentHooks::CollisionEnter(Component& c, const Collision& o) { Guarded([&] { c.OnCollisionEnter(o); }); }
void ComponentHooks::CollisionExit(Component& c, const Collision& o) { Guarded([&] { c.OnCollisionExit(o); }); }
void ComponentHooks::TriggerEnter2D(Component& c, Collider2D& o) { Guarded([&] { c.OnTriggerEnter2D(o); }); }
void ComponentHooks::TriggerStay2D(Component& c, Collider2D& o) { Guarded([&] { c.OnTriggerStay2D(o); }); }
void ComponentHooks::TriggerExit2D(Component& c, Collider2D& o) { Guarded([&] { c.OnTriggerExit2D(o); }); }
void ComponentHooks::CollisionEnter2D(Component& c, const Collision2D& o) { Guarded([&] { c.OnCollisionEnter2D(o); }); }
void ComponentHooks::CollisionStay2D(Component& c, const Collision2D& o) { Guarded([&] { c.OnCollisionStay2D(o); }); }
void ComponentHooks::CollisionExit2D(Component& c, const Collision2D& o) { Guarded([&] { c.OnCollisionExit2D(o); }); }
void ComponentHooks::ApplicationFocus(Component& c, bool focused) { Guarded([&] { c.OnApplicationFocus(focused); }); }
void ComponentHooks::ApplicationQuit(Component& c) { Guarded([&] { c.OnApplicationQuit(); }); }

GameObject::GameObject(Runtime& runtime, Scene& scene, std::string name)
    : _runtime(&runtime), _scene(&scene), _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return Runtime::Current().CreateObject(std::move(name), parent);
}

bool GameObject::isDestroyRequested() const {
    for (const Transform* t = &_transform; t; t = t->parent())
        if (t->gameObject()._destroyRequested) return true;
    return false;
}

void GameObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "layers are 0..31");
    _layer = layer;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component, const FieldTable* fields, TypeKey type) {
    Component& c = *component;
    c._gameObject = this;
    c._fields = fields;
    c._typeKey = type;
    c._sequence = _runtime->_nextSequence++;
    c._order = c.ExecutionOrder();
    _components.push_back(std::move(component));
    _runtime->OnComponentAttached(c);
}

void GameObject::RefreshActiveInHierarchy() {
    std::vector<GameObject*> changed;
    auto walk = [&changed](auto& self, GameObject& go) -> void {
        const Transform* parent = go._transform.parent();
        bool now = go._activeSelf && (!parent || parent->gameObject()._activeInHierarchy);
        if (now == go._activeInHierarchy) return; // the subtree below is unaffected
        go._activeInHierarchy = now;
        changed.push_back(&go);
        for (Transform* child : go._transform.children()) self(self, child->gameObject());
    };
    walk(walk, *this);
    if (!changed.empty()) _runtime->OnActiveChanged(*changed.front(), _activeInHierarchy);
}

void GameObject::MoveToScene(Scene& scene) {
    ForEachInHierarchy([&scene](GameObject& go) { go._scene = &scene; });
}

// --- Scene.

GameObject& Scene::CreateObject(std::string name) { return _runtime->CreateObjectIn(*this, std::move(name)); }

void Scene::AddRoot(GameObject& object, int index) {
    index = index < 0 ? static_cast<int>(_roots.size()) : std::min(index, static_cast<int>(_roots.size()));
    _roots.insert(_roots.begin() + index, &object);
}

void Scene::RemoveRoot(GameObject& object) { std::erase(_roots, &object); }

void Scene::MoveRoot(GameObject& object, int index) {
    RemoveRoot(object);
    AddRoot(object, std::clamp(index, 0, static_cast<int>(_roots.size())));
}

// --- Time façade.

float Time::deltaTime() { return Runtime::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Runtime::Current().time().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(Runtime::Current().time().time); }
float Time::unscaledTime() { return static_cast<float>(Runtime::Current().time().unscaledTime); }
float Time::fixedDeltaTime() { return Runtime::Current().time().fixedDeltaTime; }
float Time::timeScale() { return Runtime::Current().time().timeScale; }
void Time::SetTimeScale(float scale) { Runtime::Current().time().timeScale = std::max(0.0f, scale); }
int Time::frameCount() { return Runtime::Current().time().frameCount; }

// --- Runtime.

Runtime& Runtime::Current() {
    assert(gCurrent && "no runtime is current");
    return *gCurrent;
}

Runtime* Runtime::TryCurrent() { return gCurrent; }

Runtime::Runtime(RuntimeSettings settings)
    : _settings(std::move(settings)), _random(_settings.seed), _routines(_time.time, _time.frameCount),
      _tweens(_time.frameCount) {
    assert(_settings.fixedDeltaTime > 0.0f);
    _time.fixedDeltaTime = _settings.fixedDeltaTime;
    if (!_settings.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(_settings.dataDir, ec);
        if (ec) Debug::LogError("cannot create the data folder " + _settings.dataDir.string() + ": " + ec.message());
        else RemoveStaleTemporaries(_settings.dataDir); // what writes killed by an earlier run left behind
    }
    _active = std::make_unique<Scene>(*this, -1, "Untitled");
    _persistent = std::make_unique<Scene>(*this, -1, "DontDestroyOnLoad");
    _previousCurrent = gCurrent;
    gCurrent = this;
}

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
        _prefs.reset(); // flushes
    }
    if (gCurrent == this) gCurrent = _previousCurrent;
}

KeyValueStore& Runtime::prefs() {
    if (!_prefs)
        _prefs = std::make_unique<KeyValueStore>(_settings.dataDir.empty() ? std::filesystem::path{}
                                                                           : _settings.dataDir / "prefs.sqlite3");
    return *_prefs;
}

void Runtime::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    _builders[buildIndex] = SceneEntry{std::move(name), std::move(builder)};
}

void Runtime::LoadScene(int buildIndex) {
    if (_inFrame) _pendingLoad = buildIndex;
    else LoadNow(buildIndex);
}

void Runtime::LoadNow(int buildIndex) {
    CurrentGuard guard(this);
    auto it = _builders.find(buildIndex);
    if (it == _builders.end()) {
        Debug::LogError("no scene is registered under build index " + std::to_string(buildIndex));
        return;
    }
    DestroyScene(*_active);
    _active = std::make_unique<Scene>(*this, buildIndex, it->second.name);
    BuildScope scope(*this);
    _buildScene = _active.get();
    ComponentHooks::Guarded([&] { it->second.builder(*_active); });
    _buildScene = nullptr;
}

void Runtime::DestroyScene(Scene& scene) {
    for (GameObject* root : scene.rootObjects()) {
        root->_destroyRequested = true;
        _destroyQueue.emplace_back(root);
    }
    RunDestruction();
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.transform().root().gameObject();
    if (&root.scene() == _persistent.get()) return;
    root.scene().RemoveRoot(root);
    root.MoveToScene(*_persistent);
    _persistent->AddRoot(root);
}

void Runtime::SetFocused(bool focused) {
    if (_focused == focused) return;
    _focused = focused;
    CurrentGuard guard(this);
    ForEachObject(
        [focused](GameObject& go) {
            for (auto& c : go.components())
                if (c->isActiveAndEnabled()) ComponentHooks::ApplicationFocus(*c, focused);
        },
        false);
}

Runtime::BuildScope::BuildScope(Runtime& runtime) : _runtime(runtime) { ++_runtime._buildDepth; }

Runtime::BuildScope::~BuildScope() {
    if (--_runtime._buildDepth > 0) return;
    std::vector<GameObject*> tops;
    tops.swap(_runtime._buildTops);
    _runtime.WakeBuilt(tops);
}

GameObject& Runtime::CreateObject(std::string name, Transform* parent) {
    Scene& scene = parent ? parent->gameObject().scene() : (_buildScene ? *_buildScene : *_active);
    return MakeObject(scene, std::move(name), parent);
}

GameObject& Runtime::CreateObjectIn(Scene& scene, std::string name) { return MakeObject(scene, std::move(name), nullptr); }

GameObject& Runtime::MakeObject(Scene& scene, std::string name, Transform* parent) {
    std::unique_ptr<GameObject> made(new GameObject(*this, scene, std::move(name)));
    GameObject& go = *made;
    go._poolIndex = _objects.size();
    _objects.push_back(std::move(made));
    go._underConstruction = _buildDepth > 0;
    go._transform.AttachTo(parent, -1);
    go._activeInHierarchy = !parent || parent->gameObject()._activeInHierarchy;
    // The build wakes what it made from the topmost new objects down.
    if (go._underConstruction && !(parent && parent->gameObject()._underConstruction)) _buildTops.push_back(&go);
    return go;
}

GameObject& Runtime::Instantiate(const Template& templ, Vector3 position, Quaternion rotation, Transform* parent) {
    CurrentGuard guard(this);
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
        _delayed.push_back({_time.time + delay, Handle<Object>(&object)});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        if (go->_destroyRequested) return;
        go->_destroyRequested = true;
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (c->_destroyRequested) return;
        c->_destroyRequested = true;
    }
    _destroyQueue.emplace_back(&object);
}

void Runtime::OnComponentAttached(Component& component) {
    GameObject& go = component.gameObject();
    if (go._underConstruction || !go._activeInHierarchy) return; // wakes with its build or activation
    CurrentGuard guard(this);
    Wake(component);
}

void Runtime::Wake(Component& c) {
    if (c._destroyed) return;
    if (!c._awoken) {
        c._awoken = true;
        ComponentHooks::Guarded([&] { c.Awake(); });
    }
    if (c._destroyed || !c.gameObject()._activeInHierarchy || !c._enabled) return;
    if (!c._enableCalled) {
        c._enableCalled = true;
        ComponentHooks::Guarded([&] { c.OnEnable(); });
    }
    if (!c._started && !c._startQueued && c._enabled) {
        c._startQueued = true;
        _pendingStart.push_back(&c);
    }
}

void Runtime::Disable(Component& c) {
    if (!c._enableCalled) return;
    c._enableCalled = false;
    ComponentHooks::Guarded([&] { c.OnDisable(); });
}

void Runtime::WakeBuilt(const std::vector<GameObject*>& tops) {
    std::vector<Component*> components;
    for (GameObject* top : tops) {
        top->ForEachInHierarchy([&](GameObject& go) {
            go._underConstruction = false;
            if (!go._activeInHierarchy) return;
            for (auto& c : go._components) components.push_back(c.get());
        });
    }
    std::stable_sort(components.begin(), components.end(),
                     [](const Component* a, const Component* b) { return a->_order < b->_order; });
    CurrentGuard guard(this);
    for (Component* c : components)
        if (c->gameObject()._activeInHierarchy) Wake(*c);
}

void Runtime::OnActiveChanged(GameObject& first, bool active) {
    // `first` is the topmost object whose state changed; its subtree holds the rest.
    std::vector<Component*> components;
    first.ForEachInHierarchy([&](GameObject& go) {
        if (go._underConstruction || go._activeInHierarchy != active) return;
        for (auto& c : go._components) components.push_back(c.get());
    });
    CurrentGuard guard(this);
    if (active) {
        std::stable_sort(components.begin(), components.end(),
                         [](const Component* a, const Component* b) { return a->_order < b->_order; });
        for (Component* c : components)
            if (c->gameObject()._activeInHierarchy) Wake(*c);
    } else {
        for (Component* c : components) {
            Disable(*c);
            _routines.StopAll(*c);
        }
    }
}

void Runtime::OnEnabledChanged(Component& c) {
    GameObject& go = c.gameObject();
    if (go._underConstruction || !go._activeInHierarchy || c._destroyed) return;
    CurrentGuard guard(this);
    if (c._enabled) Wake(c);
    else Disable(c);
}

void Runtime::Schedule(Component& c) {
    auto insert = [&c](std::vector<Component*>& list) {
        auto later = [](const Component* x, const Component* y) {
            return x->_order != y->_order ? x->_order < y->_order : x->_sequence < y->_sequence;
        };
        list.insert(std::upper_bound(list.begin(), list.end(), &c, later), &c);
    };
    if (c._overrides & Component::kFixedUpdate) insert(_fixedList);
    if (c._overrides & Component::kUpdate) insert(_updateList);
    if (c._overrides & Component::kLateUpdate) insert(_lateList);
    if (c._overrides & Component::kOnGUI) insert(_guiList);
}

void Runtime::RunStarts() {
    while (!_pendingStart.empty()) {
        std::vector<Component*> batch;
        batch.swap(_pendingStart);
        std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
            return a->_order != b->_order ? a->_order < b->_order : a->_sequence < b->_sequence;
        });
        for (Component* c : batch) {
            c->_startQueued = false;
            if (c->_started || !c->isActiveAndEnabled()) continue; // queued again when enabled
            c->_started = true;
            ComponentHooks::Guarded([c] { c->Start(); });
            if (!c->_destroyed) Schedule(*c);
        }
    }
}

void Runtime::RunPass(std::vector<Component*>& list, unsigned hook) {
    bool dropped = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!(c->_overrides & hook)) {
            dropped = true;
            continue;
        }
        if (!c->isActiveAndEnabled()) continue;
        ComponentHooks::Guarded([c, hook] {
            switch (hook) {
            case Component::kFixedUpdate: c->FixedUpdate(); break;
            case Component::kUpdate: c->Update(); break;
            case Component::kLateUpdate: c->LateUpdate(); break;
            default: break;
            }
        });
        if (!(c->_overrides & hook)) dropped = true;
    }
    if (dropped) std::erase_if(list, [hook](const Component* c) { return !(c->_overrides & hook); });
}

void Runtime::RunGui() {
    if (_guiList.empty()) return;
    std::vector<InputEvent> events = _input.frameEvents();
    events.push_back(InputEvent{InputEvent::Type::Repaint, KeyCode::None, _input.mousePosition()});
    bool dropped = false;
    for (const InputEvent& event : events) {
        for (std::size_t i = 0; i < _guiList.size(); ++i) {
            Component* c = _guiList[i];
            if (!(c->_overrides & Component::kOnGUI) || !c->isActiveAndEnabled()) continue;
            ComponentHooks::Guarded([c, &event] { c->OnGUI(event); });
            if (!(c->_overrides & Component::kOnGUI)) dropped = true;
        }
    }
    if (dropped) std::erase_if(_guiList, [](const Component* c) { return !(c->_overrides & Component::kOnGUI); });
}

void Runtime::RunDestruction() {
    CurrentGuard guard(this);
    if (!_delayed.empty()) {
        auto due = [this](const DelayedDestroy& d) { return d.time <= _time.time; };
        for (DelayedDestroy& d : _delayed)
            if (due(d) && d.object) Destroy(*d.object.get());
        std::erase_if(_delayed, [&](const DelayedDestroy& d) { return due(d) || !d.object; });
    }
    while (!_destroyQueue.empty()) {
        std::vector<Handle<Object>> queue;
        queue.swap(_destroyQueue);
        std::vector<GameObject*> objects;       // whole subtrees, to free
        std::vector<Component*> components;     // single components, to free
        for (const Handle<Object>& h : queue) {
            Object* o = h.get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                std::vector<GameObject*> subtree;
                go->ForEachInHierarchy([&](GameObject& g) { subtree.push_back(&g); });
                for (GameObject* g : subtree)
                    for (auto& c : g->_components) Disable(*c);
                for (GameObject* g : subtree) {
                    for (auto& c : g->_components) DestroyNow(*c);
                }
                go->_transform.Detach();
                objects.insert(objects.end(), subtree.begin(), subtree.end());
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                Disable(*c);
                DestroyNow(*c);
                components.push_back(c);
            }
        }
        CompactLists();
        for (Component* c : components) {
            auto& owned = c->_gameObject->_components;
            std::erase_if(owned, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        // Objects freed below may have been queued twice (a subtree and its root): dedupe.
        std::sort(objects.begin(), objects.end());
        objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
        for (GameObject* go : objects) FreeObject(*go);
    }
}

void Runtime::DestroyNow(Component& c) {
    if (c._destroyed) return;
    _routines.StopAll(c);
    c._destroyed = true;
    _listsNeedCompaction = true;
    if (c._awoken) ComponentHooks::Guarded([&] { c.OnDestroy(); });
}

void Runtime::FreeObject(GameObject& go) {
    std::size_t index = go._poolIndex;
    assert(index < _objects.size() && _objects[index].get() == &go);
    if (index + 1 != _objects.size()) {
        std::swap(_objects[index], _objects.back());
        _objects[index]->_poolIndex = index;
    }
    _objects.pop_back();
}

void Runtime::CompactLists() {
    if (!_listsNeedCompaction) return;
    _listsNeedCompaction = false;
    auto dead = [](const Component* c) { return c->_destroyed; };
    std::erase_if(_fixedList, dead);
    std::erase_if(_updateList, dead);
    std::erase_if(_lateList, dead);
    std::erase_if(_guiList, dead);
    std::erase_if(_pendingStart, dead);
}

void Runtime::Step(float deltaTime) {
    CurrentGuard guard(this);
    _inFrame = true;

    _time.frameCount += 1;
    float dt = std::clamp(deltaTime, 0.0f, _time.maximumDeltaTime);
    _time.unscaledDeltaTime = deltaTime;
    _time.unscaledTime += deltaTime;
    _time.deltaTime = dt * _time.timeScale;
    _time.time += _time.deltaTime;

    _input.BeginFrame(_time.frameCount);

    const double frameTime = _time.time;
    const float frameDelta = _time.deltaTime;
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
    _tweens.Tick(_time.deltaTime);
    ForEachSystem([this](EngineSystem& s) { s.AfterUpdate(_time.deltaTime); });
    RunPass(_lateList, Component::kLateUpdate);
    RunGui();
    RunDestruction();
    if (_pendingLoad) {
        int index = *_pendingLoad;
        _pendingLoad.reset();
        LoadNow(index);
    }
    ForEachSystem([](EngineSystem& s) { s.EndOfFrame(); });
    if (_prefs && _prefs->dirty()) _prefs->Flush();

    _inFrame = false;
}

template <class Fn> void Runtime::ForEachSystem(Fn&& fn) {
    // By index: a system made during another's step joins the list (and this loop) at its end.
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        EngineSystem& system = *_systems[i];
        ComponentHooks::Guarded([&] { fn(system); });
    }
}

void Runtime::StepFrames(int frames) {
    float dt = _time.targetFrameRate > 0 ? 1.0f / static_cast<float>(_time.targetFrameRate) : 1.0f / 60.0f;
    for (int i = 0; i < frames; ++i) Step(dt);
}

} // namespace Engine

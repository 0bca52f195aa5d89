// Scene objects: a name, a tag, a layer, an active flag, a transform and components.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Transform.h"

namespace Engine {

class Scene;
class Runtime;

class GameObject : public Object {
public:
    // A new active object in the current runtime: under `parent` (and in its scene) if given,
    // else at the root of the scene being built or of the active scene.
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return _tag == tag; }
    // Layer 0..31; cameras draw the layers of their culling mask.
    int layer() const { return _layer; }
    void SetLayer(int layer);

    bool activeSelf() const { return _activeSelf; }
    // Active itself and every ancestor active.
    bool activeInHierarchy() const { return _activeInHierarchy; }
    // Activating runs Awake (first time) and OnEnable in the subtree that becomes active;
    // deactivating runs OnDisable and stops the subtree's routines.
    void SetActive(bool active);

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Scene& scene() const { return *_scene; }
    Runtime& runtime() const { return *_runtime; }
    // Set once Destroy has been called on this object or an ancestor.
    [[nodiscard]] bool isDestroyRequested() const;

    template <class T, class... Args> T& AddComponent(Args&&... args);
    // The first component of kind T (T or derived), or null.
    template <class T> [[nodiscard]] T* GetComponent() const;
    template <class T> [[nodiscard]] std::vector<T*> GetComponents() const;
    // Searches this object, then its descendants depth-first; inactive objects only when asked.
    template <class T> [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Searches this object, then its ancestors.
    template <class T> [[nodiscard]] T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Calls fn(GameObject&) for this object and its descendants in hierarchy order.
    template <class Fn> void ForEachInHierarchy(Fn&& fn, bool includeInactive = true);

private:
    friend class Runtime;
    friend class Transform;
    friend class Scene;
    friend class Component;

    GameObject(Runtime& runtime, Scene& scene, std::string name);
    // Throws when the object is being destroyed: a component added then would outlive nothing.
    void RefuseIfBeingDestroyed() const;
    void Attach(std::unique_ptr<Component> component, const FieldTable* fields, TypeKey type, uint16_t typeIndex);
    // A new dense number for a component class, the first time one of the class is added.
    [[nodiscard]] static uint16_t NextTypeIndex();
    void RefreshActiveInHierarchy();
    void MoveToScene(Scene& scene);

    // Ordered by use: the flags a frame's passes check for every component come first, in the
    // object's first cache line, and the transform starts the second (its own hot part fits in
    // it, see Transform.h).
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyRequested = false;
    bool _beingDestroyed = false;    // taken by a destroy pass: its subtree is frozen (Component.h, 5)
    bool _released = false;          // out of the pool, held by DestroyImmediate until it is freed
    bool _underConstruction = false; // built by a scene builder or template; wakes at the end of the build
    int _layer = 0;
    Runtime* _runtime;
    Scene* _scene;
    std::size_t _poolIndex = 0;
    alignas(64) Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    std::string _name;
    std::string _tag = "Untagged";
};

template <class T, class... Args> T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes component classes");
    RefuseIfBeingDestroyed();
    // The marked fields of T, recorded while the first T is constructed. Runtimes on two threads
    // may both construct a first T: both record the same table, the first published is kept for
    // the process (the other is dropped), and nothing already handed out is ever replaced.
    static std::atomic<const FieldTable*> fields{nullptr};
    const FieldTable* table = fields.load(std::memory_order_acquire);
    std::unique_ptr<T> component;
    {
        Reflection::ConstructionRecorder recorder(table == nullptr);
        component = std::make_unique<T>(std::forward<Args>(args)...);
        if (!table) {
            auto recorded = std::make_unique<const FieldTable>(recorder.Finish(component.get(), sizeof(T)));
            if (fields.compare_exchange_strong(table, recorded.get(), std::memory_order_acq_rel)) table = recorded.release();
        }
    }
    T& result = *component;
    static const uint16_t typeIndex = NextTypeIndex();
    Attach(std::move(component), table, TypeKeyOf<T>(), typeIndex);
    return result;
}

// dynamic_cast<T*>(component), answered once per dynamic type and thread: GetComponent looks at
// every component of an object, and a failing dynamic_cast walks the type's bases comparing
// names. The answers are kept by the class's dense number (GameObject::NextTypeIndex), so one is
// found with one look, however many kinds this T was asked of. Kinds that are not a plain
// Component subclass (interfaces) keep the dynamic_cast.
template <class T> T* CastComponent(Component* component) {
    if constexpr (std::is_base_of_v<Component, T> && requires { static_cast<T*>(component); }) {
        enum : signed char { kUnknown = 0, kIs = 1, kIsNot = -1 };
        thread_local std::vector<signed char> known; // by the dynamic class's number
        const std::size_t index = component->_typeIndex;
        if (index < known.size()) {
            if (const signed char answer = known[index]; answer != kUnknown)
                return answer == kIs ? static_cast<T*>(component) : nullptr;
        } else {
            known.resize(index + 1, kUnknown);
        }
        T* cast = dynamic_cast<T*>(component);
        known[index] = cast ? kIs : kIsNot;
        return cast;
    } else {
        return dynamic_cast<T*>(component);
    }
}

template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : _components)
        if (auto* t = CastComponent<T>(c.get()); t && !c->_destroyed) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> result;
    for (const auto& c : _components)
        if (auto* t = CastComponent<T>(c.get()); t && !c->_destroyed) result.push_back(t);
    return result;
}

template <class Fn> void GameObject::ForEachInHierarchy(Fn&& fn, bool includeInactive) {
    if (!includeInactive && !_activeInHierarchy) return;
    fn(*this);
    // Index loop: fn may add children, which are then visited too.
    for (std::size_t i = 0; i < _transform._children.size(); ++i)
        _transform._children[i]->gameObject().ForEachInHierarchy(fn, includeInactive);
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : _transform._children)
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> result;
    const_cast<GameObject*>(this)->ForEachInHierarchy(
        [&](GameObject& go) {
            for (T* t : go.GetComponents<T>()) result.push_back(t);
        },
        includeInactive);
    return result;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &_transform; t; t = t->parent())
        if (T* found = t->gameObject().GetComponent<T>()) return found;
    return nullptr;
}

inline bool Component::isActiveAndEnabled() const { return _enabled && !_destroyed && _gameObject->_activeInHierarchy; }

template <class T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return _gameObject->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return _gameObject->GetComponentInParent<T>(); }

} // namespace Engine

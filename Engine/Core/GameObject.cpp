// Scene objects: creation, activation and component attachment.
#include "Engine/Core/GameObject.h"

#include <atomic>
#include <cassert>
#include <cstdint>
#include <stdexcept>

#include "Engine/Core/HierarchyVersion.h"
#include "Engine/Core/Runtime.h"

namespace Engine {

// Builds scene objects, attaches components and keeps each object's cached active state in step
// with its ancestors. Attach completes a component before the runtime hears of it, and SetActive
// reports a change only once the whole subtree is updated.
GameObject::GameObject(Runtime& runtime, Scene& scene, std::string name)
    : _runtime(&runtime), _scene(&scene), _transform(*this), _name(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return Runtime::Current().CreateObject(std::move(name), parent);
}

bool GameObject::isDestroyRequested() const {
    for (const Transform* t = &_transform; t; t = t->parent())
        if (t->gameObject()._destroyRequested) return true;
    return false;
}

void GameObject::RefuseIfBeingDestroyed() const {
    if (_beingDestroyed)
        throw std::logic_error("cannot add a component to '" + _name + "', which is being destroyed");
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

uint16_t GameObject::NextTypeIndex() {
    static std::atomic<uint32_t> next{0}; // runtimes on several threads add components
    const uint32_t index = next.fetch_add(1, std::memory_order_relaxed);
    // Index 65535 is the last one accepted. The counter is wider than the result, so one class too
    // many is noticed instead of wrapping to 0.
    if (index > UINT16_MAX) throw std::logic_error("more than 65536 component classes");
    return static_cast<uint16_t>(index);
}

void GameObject::Attach(std::unique_ptr<Component> component, const FieldTable* fields, TypeKey type, uint16_t typeIndex) {
    Component& c = *component;
    c._gameObject = this;
    c._fields = fields;
    c._typeKey = type;
    c._typeIndex = typeIndex;
    c._sequence = _runtime->_nextSequence++;
    // A virtual call, made after the owner is set so that an override may use its object.
    c._order = c.ExecutionOrder();
    _components.push_back(std::move(component));
    HierarchyVersion::Raise();
    // Comes last because on an active object Awake may run at once and look for this component in
    // the list.
    _runtime->OnComponentAttached(c);
}

void GameObject::RefreshActiveInHierarchy() {
    std::vector<GameObject*> changed;
    auto walk = [&changed](auto& self, GameObject& go) -> void {
        const Transform* parent = go._transform.parent();
        // Parents are updated before their children, so the parent's cached flag is current here.
        // An object switched on under an inactive parent stays inactive.
        bool now = go._activeSelf && (!parent || parent->gameObject()._activeInHierarchy);
        if (now == go._activeInHierarchy) return; // the subtree below is unaffected
        go._activeInHierarchy = now;
        changed.push_back(&go);
        for (Transform* child : go._transform.children()) self(self, child->gameObject());
    };
    walk(walk, *this);
    // The walk records parents first, so front() is this object; if its own state did not change,
    // nothing is reported.
    if (!changed.empty()) _runtime->OnActiveChanged(*changed.front(), _activeInHierarchy);
}

void GameObject::MoveToScene(Scene& scene) {
    ForEachInHierarchy([&scene](GameObject& go) { go._scene = &scene; });
}

} // namespace Engine

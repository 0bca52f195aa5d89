// Service registration, lookup up the chain and field injection.
#include "Tessera/Scripts/ComponentInjection/ComponentContainerBase.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "Engine/Core/Runtime.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace Tessera::ComponentInjection {
namespace {

// Collects scripted components, maps them by concrete class and fills marked fields from that map
// or a parent's. A derived container sets its parent and registers its own services before
// injecting, because a lookup sees only what is registered by then. This helper supplies the
// readable class name for the duplicate-key error.
std::string ClassName(const Engine::Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence the free deleter; if it fails, the raw
    // name is used.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? readable.get() : mangled;
}

} // namespace

void ComponentContainerBase::SetParentContainer(ComponentContainerBase* container) { _parentContainer = container; }

std::vector<Engine::Component*> ComponentContainerBase::ScriptedComponentsOn(Engine::GameObject& object) {
    std::vector<Engine::Component*> result;
    // Only components derived from Behaviour count as scripted; other engine components are
    // neither registered nor injected.
    for (const auto& c : object.components())
        if (dynamic_cast<Engine::Behaviour*>(c.get())) result.push_back(c.get());
    return result;
}

std::vector<Engine::Component*> ComponentContainerBase::ScriptedComponentsUnder(Engine::GameObject& root) {
    std::vector<Engine::Component*> result;
    root.ForEachInHierarchy(
        [&](Engine::GameObject& go) {
            for (Engine::Component* c : ScriptedComponentsOn(go)) result.push_back(c);
        },
        false);
    return result;
}

std::vector<Engine::Component*> ComponentContainerBase::AllActiveScriptedComponents() {
    std::vector<Engine::Component*> result;
    Engine::Runtime::Current().ForEachObject([&](Engine::GameObject& go) {
        for (Engine::Component* c : ScriptedComponentsOn(go)) result.push_back(c);
    });
    return result;
}

void ComponentContainerBase::RegisterServices() {
    for (Engine::Component* c : ScriptedComponentsUnder(gameObject())) {
        // try_emplace leaves an existing entry alone, so the first component of a class stays
        // registered when a second one throws.
        auto [it, added] = _services.try_emplace(c->typeKey(), Engine::Handle<Engine::Component>(c));
        if (!added)
            throw std::invalid_argument("An item with the same key has already been added. Key: " + ClassName(*c));
    }
}

void ComponentContainerBase::InjectServices(const std::vector<Engine::Component*>& components) {
    for (Engine::Component* c : components) InjectRecursively(*c);
}

Engine::Component* ComponentContainerBase::GetService(Engine::TypeKey type) const {
    // A found key ends the search even if its service has been destroyed: the result is then null
    // and the parent is not asked.
    if (auto it = _services.find(type); it != _services.end()) return it->second.get();
    if (!_parentContainer) return nullptr;
    return _parentContainer->GetService(type);
}

void ComponentContainerBase::InjectRecursively(Engine::Component& component) const {
    // Casting to void* yields the start of the complete object, which can differ from the address
    // of its Component base.
    void* object = dynamic_cast<void*>(&component); // the most-derived object the offsets count from
    for (const Engine::FieldInfo& field : component.declaredFields()) {
        if (field.attribute != Engine::TypeKeyOf<ComponentInjectAttribute>()) continue;
        // With no live service the field is left untouched, keeping a value the scene may have
        // set.
        if (Engine::Component* service = GetService(field.declaredType))
            field.assign(Engine::Reflection::FieldAddress(object, field), service);
    }
}

} // namespace Tessera::ComponentInjection

// The common part of the three injection containers: the service map and the field walk.
#pragma once

#include <unordered_map>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Reflection.h"

namespace Tessera::ComponentInjection {

class ComponentContainerBase : public Engine::Behaviour {
protected:
    void SetParentContainer(ComponentContainerBase* container);
    // Registers every scripted component on this object and its active descendants (this
    // container included), in hierarchy order, under its concrete class. A second component of
    // a class already registered throws the map's duplicate-key error; the ones registered
    // before it stay.
    void RegisterServices();
    // Fills the marked fields of each component, in list order.
    void InjectServices(const std::vector<Engine::Component*>& components);

    // The service registered in this container's own map under exactly T, or null (also when it
    // has been destroyed). The parent is not consulted.
    template <class T> T* GetService() const {
        auto it = _services.find(Engine::TypeKeyOf<T>());
        return it == _services.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // The scripted components of every active object in the loaded scenes, hierarchy order.
    static std::vector<Engine::Component*> AllActiveScriptedComponents();
    // The scripted components of `root` and of its active descendants.
    static std::vector<Engine::Component*> ScriptedComponentsUnder(Engine::GameObject& root);
    static std::vector<Engine::Component*> ScriptedComponentsOn(Engine::GameObject& object);

private:
    // This container's service of exactly `type`, else the parent's answer, else null.
    Engine::Component* GetService(Engine::TypeKey type) const;
    // Every field of the component's class that carries the injection mark gets the service of
    // its declared class when one is found alive; otherwise it keeps its value. The fields of
    // the concrete class and of all its bases are covered; each lookup stands alone, so the
    // order of the fields does not change the result.
    void InjectRecursively(Engine::Component& component) const;

    Engine::Handle<ComponentContainerBase> _parentContainer;
    // Keyed by each component's concrete class; created empty, never replaced. Destroyed
    // services stay and read as empty.
    std::unordered_map<Engine::TypeKey, Engine::Handle<Engine::Component>> _services;
};

} // namespace Tessera::ComponentInjection

// The injection mark: a field declared as ComponentInject<T> is filled by the containers.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Reflection.h"

namespace Tessera::ComponentInjection {

// The attribute itself: a marker with no data. It may mark any kind of member, several times
// on one member, and is not inherited.
struct ComponentInjectAttribute {
    static constexpr bool AllowMultiple = true;
    static constexpr bool Inherited = false;
};

// A marked field: a weak reference to the collaborator of class T.
//     ComponentInject<AudioManager> _audioManager;
// The containers find it through the engine's field reflection and fill it with the service
// registered under exactly T; a value set by the scene stays when no service is found. T may be
// only forward-declared where the field is declared.
template <class T>
class ComponentInject {
public:
    ComponentInject() { Declare(); }
    ComponentInject(const ComponentInject& other) : _service(other._service) { Declare(); }
    ComponentInject& operator=(const ComponentInject& other) {
        _service = other._service;
        return *this;
    }
    ComponentInject& operator=(T* service) {
        _service = Engine::Handle<Engine::Component>(service);
        return *this;
    }

    // The collaborator, or null when none was injected or it has been destroyed.
    T* get() const { return static_cast<T*>(_service.get()); }
    // Throws Engine::MissingReferenceError when empty: a missing service fails where it is used.
    T* operator->() const {
        if (T* service = get()) return service;
        throw Engine::MissingReferenceError();
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }

private:
    void Declare() {
        Engine::Reflection::DeclareField(this, Engine::TypeKeyOf<T>(), Engine::TypeKeyOf<ComponentInjectAttribute>(), &Assign);
    }
    static void Assign(void* field, Engine::Component* service) {
        static_cast<ComponentInject*>(field)->_service = Engine::Handle<Engine::Component>(service);
    }

    Engine::Handle<Engine::Component> _service;
};

} // namespace Tessera::ComponentInjection

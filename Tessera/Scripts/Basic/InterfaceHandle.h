// A weak reference to an object through one of the interfaces it implements.
#pragma once

#include <cstddef>

#include "Engine/Core/Handle.h"
#include "Engine/Core/Object.h"

namespace Tessera::Basic {

// Reads as null once the scene object or component behind the interface is destroyed, as
// Engine::Handle does. An implementer that is no engine object (a plain C++ object) is held as
// a plain pointer: its owner keeps it alive for as long as it is referred to.
template <class I>
class InterfaceHandle {
public:
    InterfaceHandle() = default;
    InterfaceHandle(std::nullptr_t) {} // NOLINT: converts from null like a pointer
    InterfaceHandle(I* target) // NOLINT: converts from a pointer like Engine::Handle
        : _target(target), _object(dynamic_cast<Engine::Object*>(target)), _tracked(_object.get() != nullptr) {}

    // The implementer, or null once its object is destroyed (or if none was set).
    [[nodiscard]] I* get() const { return _tracked && !_object ? nullptr : _target; }
    I* operator->() const {
        I* target = get();
        if (!target) throw Engine::MissingReferenceError();
        return target;
    }
    explicit operator bool() const { return get() != nullptr; }

private:
    I* _target = nullptr;
    Engine::Handle<Engine::Object> _object;
    bool _tracked = false; // the implementer is an engine object whose life _object follows
};

} // namespace Tessera::Basic

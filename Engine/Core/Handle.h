// Weak handle to a scene object or component: reads as empty once the object is destroyed.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <type_traits>

#include "Engine/Core/Object.h"

namespace Engine {

// Thrown when code goes through a handle whose object is gone or was never set; the runtime
// catches it at the hook like any other error.
class MissingReferenceError : public std::runtime_error {
public:
    MissingReferenceError() : std::runtime_error("MissingReference: the object was destroyed or never assigned") {}
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {} // NOLINT: a handle converts from null like a pointer
    Handle(T* object) : _object(object), _life(object ? object->liveness() : nullptr) { Retain(); } // NOLINT
    Handle(T& object) : Handle(&object) {} // NOLINT
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : Handle(other.get()) {} // NOLINT

    Handle(const Handle& other) : _object(other._object), _life(other._life) { Retain(); }
    Handle(Handle&& other) noexcept : _object(other._object), _life(other._life) {
        other._object = nullptr;
        other._life = nullptr;
    }
    Handle& operator=(const Handle& other) {
        if (this != &other) {
            Handle copy(other);
            Swap(copy);
        }
        return *this;
    }
    Handle& operator=(Handle&& other) noexcept {
        Handle moved(std::move(other));
        Swap(moved);
        return *this;
    }
    ~Handle() { Drop(); }

    // The object, or null once it is destroyed (or if it never was set).
    [[nodiscard]] T* get() const { return _life && _life->alive ? _object : nullptr; }
    T* operator->() const {
        T* object = get();
        if (!object) throw MissingReferenceError();
        return object;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    // Asks the processor for the object (its first `bytes`) and its liveness record ahead of a
    // read; reads nothing, so it is safe on a handle whose object is gone.
    void Prefetch(std::size_t bytes = sizeof(T)) const {
        __builtin_prefetch(_life);
        const char* at = reinterpret_cast<const char*>(_object);
        for (std::size_t offset = 0; at && offset < bytes; offset += 64) __builtin_prefetch(at + offset);
    }

    void reset() {
        Drop();
        _object = nullptr;
        _life = nullptr;
    }

    // A destroyed object compares equal to nothing but null and other dead handles.
    template <class U>
    bool operator==(const Handle<U>& other) const { return static_cast<const void*>(get()) == static_cast<const void*>(other.get()); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* object) const { return get() == object; }

private:
    void Retain() {
        if (_life) _life->Acquire();
    }
    void Drop() {
        if (_life) _life->Release();
    }
    void Swap(Handle& other) {
        std::swap(_object, other._object);
        std::swap(_life, other._life);
    }

    T* _object = nullptr;
    Liveness* _life = nullptr;
};

} // namespace Engine

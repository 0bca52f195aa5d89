// Reflection over the marked fields of a component class: which fields carry which attribute,
// of which declared class, and a way to set them.
//
// C++ has no field reflection, so marked fields describe themselves: a field wrapper type
// (such as the injection mark) calls DeclareField from its constructor. AddComponent<T>
// records the declarations made while the first T is constructed, keeps those that lie inside
// that T, and reuses the table for every later T. Fields are recorded in construction order:
// those of the base classes first, each class's own in declaration order.
#pragma once

#include <cstddef>
#include <typeindex>
#include <vector>

namespace Engine {

class Component;

struct FieldInfo {
    std::type_index declaredType; // the field's declared class
    std::type_index attribute;    // the attribute the field carries
    std::ptrdiff_t offset;        // from the start of the most-derived object
    // Stores `value`, a component of exactly declaredType, into the field at `field`.
    void (*assign)(void* field, Component* value);
};

using FieldTable = std::vector<FieldInfo>;

namespace Reflection {

// Called by a marked field's constructor; ignored unless a component is being recorded.
void DeclareField(const void* field, std::type_index declaredType, std::type_index attribute,
                  void (*assign)(void* field, Component* value));

// The address of a field of `object` (the most-derived object's start).
inline void* FieldAddress(void* object, const FieldInfo& info) { return static_cast<char*>(object) + info.offset; }

// Records field declarations while alive; nests.
class ConstructionRecorder {
public:
    explicit ConstructionRecorder(bool active);
    ~ConstructionRecorder();
    ConstructionRecorder(const ConstructionRecorder&) = delete;
    ConstructionRecorder& operator=(const ConstructionRecorder&) = delete;

    // The declarations that lie inside [object, object + size), with offsets relative to object.
    FieldTable Finish(const void* object, std::size_t size) const;

private:
    struct Declared {
        const void* address;
        FieldInfo info;
    };
    friend void DeclareField(const void*, std::type_index, std::type_index, void (*)(void*, Component*));
    bool _active;
    std::vector<Declared> _declared;
    ConstructionRecorder* _outer;
};

} // namespace Reflection
} // namespace Engine

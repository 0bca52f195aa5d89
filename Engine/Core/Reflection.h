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
#include <vector>

namespace Engine {

class Component;

// Identifies a class without needing its definition (so a header can name a field's class
// with a forward declaration): the address of a variable that exists once per class.
using TypeKey = const void*;
template <class T> inline constexpr char kTypeKeyOf = 0;
template <class T> [[nodiscard]] constexpr TypeKey TypeKeyOf() { return &kTypeKeyOf<T>; }

struct FieldInfo {
    TypeKey declaredType;         // the field's declared class
    TypeKey attribute;            // the attribute the field carries
    std::ptrdiff_t offset;        // from the start of the most-derived object
    // Stores `value`, a component of exactly declaredType, into the field at `field`.
    void (*assign)(void* field, Component* value);
};

using FieldTable = std::vector<FieldInfo>;

namespace Reflection {

// Called by a marked field's constructor; ignored unless a component is being recorded.
void DeclareField(const void* field, TypeKey declaredType, TypeKey attribute,
                  void (*assign)(void* field, Component* value));

// The address of a field of `object` (the most-derived object's start).
[[nodiscard]] inline void* FieldAddress(void* object, const FieldInfo& info) { return static_cast<char*>(object) + info.offset; }

// Records field declarations while alive; nests.
class ConstructionRecorder {
public:
    explicit ConstructionRecorder(bool active);
    ~ConstructionRecorder();
    ConstructionRecorder(const ConstructionRecorder&) = delete;
    ConstructionRecorder& operator=(const ConstructionRecorder&) = delete;

    // The declarations that lie inside [object, object + size), with offsets relative to object.
    [[nodiscard]] FieldTable Finish(const void* object, std::size_t size) const;

private:
    struct Declared {
        const void* address;
        FieldInfo info;
    };
    friend void DeclareField(const void*, TypeKey, TypeKey, void (*)(void*, Component*));
    bool _active;
    std::vector<Declared> _declared;
    ConstructionRecorder* _outer;
};

} // namespace Reflection
} // namespace Engine

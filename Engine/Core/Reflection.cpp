// Field declarations recorded while a component is constructed.
#include "Engine/Core/Reflection.h"

namespace Engine::Reflection {
namespace {
// Collects the fields that announce themselves while an object is constructed: the newest live
// recorder on the thread receives them, and Finish keeps those inside the object. Recorders chain
// through _outer, so they must end in reverse order of creation.
thread_local ConstructionRecorder* gCurrent = nullptr;
}

// An inactive recorder still becomes current, so declarations made under it are dropped instead of
// reaching an active outer one.
ConstructionRecorder::ConstructionRecorder(bool active) : _active(active), _outer(gCurrent) { gCurrent = this; }

ConstructionRecorder::~ConstructionRecorder() { gCurrent = _outer; }

void DeclareField(const void* field, TypeKey declaredType, TypeKey attribute,
                  void (*assign)(void* field, Component* value)) {
    if (gCurrent == nullptr || !gCurrent->_active) return;
    gCurrent->_declared.push_back({field, FieldInfo{declaredType, attribute, 0, assign}});
}

FieldTable ConstructionRecorder::Finish(const void* object, std::size_t size) const {
    FieldTable table;
    const char* begin = static_cast<const char*>(object);
    for (const Declared& d : _declared) {
        const char* at = static_cast<const char*>(d.address);
        if (at < begin || at >= begin + size) continue;
        FieldInfo info = d.info;
        info.offset = at - begin;
        table.push_back(info);
    }
    return table;
}

} // namespace Engine::Reflection

// Lookups in a parsed stream's object graph.
#include "Engine/Serialization/NrbfDocument.h"

#include <utility>

namespace Engine::Nrbf {

// Resolves ids to entries through indexes that store positions, not pointers, so they stay valid
// when the vectors grow. The returned pointers do not survive such growth.
const Object* Document::Find(int32_t id) const {
    std::optional<uint32_t> position = _objectIndex.Find(id);
    return position ? &objects[*position] : nullptr;
}

const Library* Document::FindLibrary(int32_t id) const {
    auto it = _libraryIndex.find(id);
    return it == _libraryIndex.end() ? nullptr : &libraries[it->second];
}

bool Document::AddObject(Object object) {
    // Indexes the position the object is about to take; a duplicate id stops here, before the
    // vector changes.
    if (!_objectIndex.Add(object.id, static_cast<uint32_t>(objects.size()))) return false;
    objects.push_back(std::move(object));
    return true;
}

bool Document::AddLibrary(Library library) {
    if (!_libraryIndex.emplace(library.id, static_cast<uint32_t>(libraries.size())).second) return false;
    libraries.push_back(std::move(library));
    return true;
}

} // namespace Engine::Nrbf

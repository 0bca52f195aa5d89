// Lookups in a parsed stream's object graph.
#include "Engine/Serialization/NrbfDocument.h"

#include <utility>

namespace Engine::Nrbf {

const Object* Document::Find(int32_t id) const {
    auto it = _objectIndex.find(id);
    return it == _objectIndex.end() ? nullptr : &objects[it->second];
}

const Library* Document::FindLibrary(int32_t id) const {
    auto it = _libraryIndex.find(id);
    return it == _libraryIndex.end() ? nullptr : &libraries[it->second];
}

bool Document::AddObject(Object object) {
    if (!_objectIndex.emplace(object.id, static_cast<uint32_t>(objects.size())).second) return false;
    objects.push_back(std::move(object));
    return true;
}

bool Document::AddLibrary(Library library) {
    if (!_libraryIndex.emplace(library.id, static_cast<uint32_t>(libraries.size())).second) return false;
    libraries.push_back(std::move(library));
    return true;
}

} // namespace Engine::Nrbf

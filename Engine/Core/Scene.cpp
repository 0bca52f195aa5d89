// Scenes: their root objects in hierarchy order.
#include "Engine/Core/Scene.h"

#include <algorithm>

#include "Engine/Core/HierarchyVersion.h"
#include "Engine/Core/Runtime.h"

namespace Engine {

// Keeps the scene's root pointers in sibling order and raises the hierarchy version after each
// insert or erase; creation is handed to the runtime.
GameObject& Scene::CreateObject(std::string name) { return _runtime->CreateObjectIn(*this, std::move(name)); }

void Scene::AddRoot(GameObject& object, int index) {
    index = index < 0 ? static_cast<int>(_roots.size()) : std::min(index, static_cast<int>(_roots.size()));
    _roots.insert(_roots.begin() + index, &object);
    HierarchyVersion::Raise();
}

void Scene::RemoveRoot(GameObject& object) {
    std::erase(_roots, &object);
    HierarchyVersion::Raise();
}

void Scene::MoveRoot(GameObject& object, int index) {
    RemoveRoot(object);
    // The size is read after the removal: with three roots, index 5 becomes 2, the last place.
    AddRoot(object, std::clamp(index, 0, static_cast<int>(_roots.size())));
}

} // namespace Engine
